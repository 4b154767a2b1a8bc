// The optional function variables: exported under the names of library functions, and null until a caller
// fills them. In C++ the variable of NAME is NAME_variable.
#pragma once

#include "bindings/core/compat/declarations.h"
#include "bindings/core/compat/openssl.h"

namespace bindings {

// Within this module the symbol NAME is the variable, so no code here can call the function of that name.
#define OPTIONAL_FUNCTION(name) \
    [[gnu::visibility("default")]] extern decltype(&(name)) name##_variable asm(#name);
#include "bindings/core/optional_functions.inc"
#undef OPTIONAL_FUNCTION

}  // namespace bindings
