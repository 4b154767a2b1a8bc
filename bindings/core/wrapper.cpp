// The failures that every wrapper shares.
#include "bindings/core/wrapper.h"

#include <array>
#include <cstdio>

namespace bindings {

PyObject* refuse_argument_count(const char* name, PyObject* arguments, std::size_t arity) {
    constexpr char objects[max_arity + 1] = "OOOOOOOOOOOOOOOO";
    std::array<char, 128> format{};
    std::snprintf(format.data(), format.size(), "%.*s:%s", static_cast<int>(arity), objects, name);
    // The parser compares the count before it stores anything, so it needs no places to store to.
    PyArg_ParseTuple(arguments, format.data());
    return nullptr;
}

PyObject* refuse_unavailable(const char* name) {
    return PyErr_Format(PyExc_NotImplementedError, "%s is not available", name);
}

}  // namespace bindings
