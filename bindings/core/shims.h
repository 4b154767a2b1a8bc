// The module's own C functions over the library, and the bindings through which Python calls them.
#pragma once

#include "bindings/core/binding.h"

namespace bindings {

extern const Family shims;

}  // namespace bindings
