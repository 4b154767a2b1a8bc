// The storage of the optional function variables.
#include "bindings/core/optional_functions.h"

namespace bindings {

#define OPTIONAL_FUNCTION(name) decltype(name##_variable) name##_variable = nullptr;
#include "bindings/core/optional_functions.inc"

}  // namespace bindings
