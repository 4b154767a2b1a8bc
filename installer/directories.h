// The directories that -d and -D make. Both functions return false after a message.
#pragma once

#include <span>

#include "installer/settings.h"

namespace installer {

// May leave the process in another working directory.
bool install_directories(std::span<char* const> names, const install_settings& settings);

// Makes what is missing above `destination`. Both names mean the same afterwards as before.
bool make_leading_directories(const char* source, const char* destination, const copy_options& options);

}  // namespace installer
