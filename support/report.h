// Messages about files: the format is translated and up to two names in it are quoted.
#pragma once

namespace support {

// Writes one line to standard error, with the system's text for `error_number` unless that is 0. Keeps
// errno and returns false, so that a failing step can end with `return report_failure(...)`.
bool report_failure(int error_number, const char* format, const char* first = nullptr,
                    const char* second = nullptr);

// The same, and ends the process with failure_exit_code.
[[noreturn]] void report_fatal(int error_number, const char* format, const char* name = nullptr);

}  // namespace support
