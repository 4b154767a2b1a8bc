// What the program says about itself.
#pragma once

namespace installer {

// Prints the help for status 0 and a hint at it for any other, and exits with that status.
[[noreturn]] void install_usage(int status);
[[noreturn]] void usage_failure_exit();

[[noreturn]] void print_version_and_exit();

}  // namespace installer
