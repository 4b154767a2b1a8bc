// Reads and checks the options and operands.
#pragma once

#include <span>

#include "installer/settings.h"

namespace installer {

struct Command {
    install_settings settings;
    const char* target_directory = nullptr;
    // Directories to make, or sources for the target directory, or else one source and its destination.
    std::span<char* const> operands;
};

// Ends the process for --help, --version and whatever is wrong with the command line.
Command parse_command_line(int argc, char** argv);

}  // namespace installer
