// The test behind -C.
#pragma once

#include "installer/settings.h"

namespace installer {

// False only if the destination is certain to be what installing the source would make of it.
bool needs_copy(const char* source, const char* destination, const install_settings& settings);

}  // namespace installer
