// The user's answer to a question.
#pragma once

namespace support {

// Reads one line of standard input and tells whether it means yes in the current locale.
bool read_yes_answer();

}  // namespace support
