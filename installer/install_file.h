// Installs one file: compare, copy, strip, times, owner, mode.
#pragma once

#include "installer/settings.h"

namespace installer {

// Returns false after a message. A strip program that fails ends the process.
bool install_one_file(const char* source, const char* destination, const install_settings& settings);

}  // namespace installer
