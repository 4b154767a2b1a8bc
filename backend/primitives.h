// The C types that are known by name.
#pragma once

#include "backend/ctype.h"

namespace backend {

// A new type object each time; KeyError for an unknown name.
CTypeRef build_primitive_ctype(const char* name);

}  // namespace backend
