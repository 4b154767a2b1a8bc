// What every message of a program depends on: its name, its language and its status on failure.
#pragma once

#include <libintl.h>

namespace support {

// The status with which this library's fatal errors end the process.
extern int failure_exit_code;

// The name in front of messages; points into the argument vector.
extern const char* current_program_name;

// Names the program for us and for error(). Directories stay, except a libtool wrapper's ".libs".
void init_program_name(char* argv0);

// What main does first: names the program, takes the locale from the environment, selects our message
// catalog and routes a failed `new` to die_memory_exhausted.
void start_program(char* argv0);

[[gnu::format_arg(1)]] inline const char* translate(const char* message) {
    return gettext(message);
}

}  // namespace support
