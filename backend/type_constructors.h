// Builds pointer, array, void and enum types, and the incomplete types of structs and unions.
#pragma once

#include "backend/ctype.h"

#include <optional>

namespace backend {

// An array of what `pointer` points to, with `length` items or, for None, without length.
CTypeRef build_array_ctype(CTypeDescr& pointer, PyObject* length);

// A number of items: an integer that is not negative.
std::optional<Py_ssize_t> length_from_object(PyObject* number);

}  // namespace backend
