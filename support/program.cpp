/*
 * Sets up the process-wide state that messages rely on: the program's name, the locale, the
 * message catalog and the handler for failed allocations.
 */
#include "support/program.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string_view>

#include "support/allocation.h"

namespace support {

int failure_exit_code = EXIT_FAILURE;
const char* current_program_name = nullptr;

void init_program_name(char* argv0) {
    if (!argv0) {
        std::fputs("A NULL argv[0] was passed through an exec system call.\n", stderr);
        std::abort();
    }

    constexpr std::string_view wrapper_prefix = "lt-";
    const std::string_view path = argv0;
    // Without a slash, rfind returns npos, and npos + 1 wraps to 0, which leaves the directory
    // empty.
    const std::string_view directory = path.substr(0, path.rfind('/') + 1);
    char* name = argv0;
    // From /b/.libs/lt-tool the name becomes tool. The name is a pointer into argv0, so that
    // string must stay in place.
    if (directory.ends_with("/.libs/")) {
        name += directory.size();
        if (std::string_view{name}.starts_with(wrapper_prefix)) {
            name += wrapper_prefix.size();
            program_invocation_short_name = name;
        }
    }
    current_program_name = name;
    program_invocation_name = name;
}

void start_program(char* argv0) {
    constexpr const char* text_domain = "hobwerk";
    init_program_name(argv0);
    std::setlocale(LC_ALL, "");
    bindtextdomain(text_domain, "/usr/share/locale");
    textdomain(text_domain);
    std::set_new_handler(die_memory_exhausted);
}

}  // namespace support
