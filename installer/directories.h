// The directories that -d and -D make. Both functions return false after a message.
#pragma once

#include <span>

#include "installer/settings.h"

namespace installer {

// May leave the process in another working directory.
bool install_directories(std::span<char* const> names, const install_settings& settings);

// Makes what is missing above `destination`, and returns to the working directory, which the names that
// come later (the strip program's among them) are relative to.
bool make_leading_directories(const char* destination, const copy_options& options);

}  // namespace installer
