// Measures the initializers of arrays, structs and unions, and fills memory from them.
#pragma once

#include "backend/conversions.h"
#include "backend/ctype.h"

#include <optional>

namespace backend {

inline bool is_list_or_tuple(PyObject* object) {
    return PyList_Check(object) || PyTuple_Check(object);
}

// The items that a list, tuple, bytes or str fills, with a string's terminator. Nothing, without an
// exception, for any other object.
std::optional<Py_ssize_t> initializer_length(PyObject* object);

// The same, or the number that stands in place of an initializer.
std::optional<Py_ssize_t> array_length_from_initializer(PyObject* object);

// The size that a struct needs for the initializer to fill its arrays without length.
std::optional<Py_ssize_t> struct_size_for_initializer(const CTypeDescr& type, PyObject* object);

// Both leave alone what the initializer does not mention. A pointer type counts as an array without length.
[[nodiscard]] bool fill_array_from_object(char* address, const CTypeDescr& type, PyObject* object,
                                          Limit limit);
[[nodiscard]] bool fill_struct_from_object(char* address, const CTypeDescr& type, PyObject* object,
                                           Limit limit);

}  // namespace backend
