// The methods that tell the package layer the size, alignment and field positions of structures.
#pragma once

#include "bindings/core/binding.h"

namespace bindings {

// Each in the order in which the method table has it.
extern const Family layouts_by_typedef;
extern const Family layouts_by_tag;

}  // namespace bindings
