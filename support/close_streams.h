// Exit handlers that turn a failed write on a standard stream into a message and a failure status.
#pragma once

#include <cstdio>

namespace support {

// Closes a stream. Returns EOF if anything read or written through it was lost, with errno 0 when the
// cause is no longer known, else 0. A descriptor that was closed all along and never used is no failure.
int close_stream_status(std::FILE* stream);

// The names shown when closing standard input or output fails. They are not copied.
const char* set_input_file_name(const char* name);
const char* set_output_file_name(const char* name);

// Whether a reader that has gone away is an acceptable end of standard output.
bool set_ignore_epipe(bool ignore);

// Closes standard output and standard error; on failure ends the process with failure_exit_code.
void close_output_streams();

// Closes standard input first, leaving a seekable one just after what the program consumed.
void close_input_then_output();

}  // namespace support
