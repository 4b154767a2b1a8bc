// Puts the method table of the OpenSSL module together.
#pragma once

#include "bindings/core/binding.h"

#include <initializer_list>

namespace bindings {

// The core's own methods around the lines of all families, which are sorted by name, and a closing empty
// row. The table is never freed. Null with MemoryError on failure.
PyMethodDef* make_method_table(std::initializer_list<Family> families);

}  // namespace bindings
