// Converts Python objects to single C numbers and characters. An empty result comes with an exception.
#pragma once

#include "backend/python_support.h"
#include "pyapi/ref.h"

#include <optional>

namespace backend {

// A float, or a cdata of a floating type.
bool is_float_like(PyObject* object);

// An int itself, or the result of the object's __int__. Floats are refused.
py::Ref object_as_int(PyObject* object);

std::optional<long long> object_as_long_long(PyObject* object);

enum class Strictness {
    strict,    // refuses floats and values out of range
    wrapping,  // truncates floats and reduces modulo 2^64
};

std::optional<unsigned long long> object_as_unsigned_long_long(PyObject* object, Strictness strictness);

Failure raise_integer_overflow(PyObject* object, const char* type_name);

std::optional<unsigned char> char_from_object(PyObject* object);
std::optional<wchar_t> wchar_from_object(PyObject* object);
std::optional<long double> long_double_from_object(PyObject* object);

PyObject* char_to_object(char value);
PyObject* wchar_to_object(wchar_t value);

// Each character of a str is one wchar_t, so that its length and its characters need no conversion.
static_assert(sizeof(wchar_t) == sizeof(Py_UCS4));

inline Py_ssize_t _my_PyUnicode_SizeAsWideChar(PyObject* text) {
    return PyUnicode_GetLength(text);
}

// Stores `count` units, which need no alignment; those beyond the end of the str are zero.
void _my_PyUnicode_AsWideChar(PyObject* text, char* address, Py_ssize_t count);

// Nothing, without an exception, unless the object is a str of length 1.
std::optional<wchar_t> _my_PyUnicode_AsSingleWideChar(PyObject* object);

}  // namespace backend
