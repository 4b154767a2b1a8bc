// Raising an exception and returning the function's failure value in one statement.
#pragma once

#include "pyapi/ref.h"

#include <concepts>
#include <optional>

namespace py {

// What a function returns once an exception is set: false, null or nothing, as its result type has it.
struct Failure {
    template <std::same_as<bool> Bool>
    operator Bool() const {
        return false;
    }
    template <class T>
    operator T*() const {
        return nullptr;
    }
    template <class T>
    operator Owned<T>() const {
        return {};
    }
    template <class T>
    operator std::optional<T>() const {
        return std::nullopt;
    }
};

// The format is that of PyErr_Format.
Failure fail(PyObject* exception, const char* format, auto... arguments) {
    PyErr_Format(exception, format, arguments...);
    return {};
}

inline Failure fail_on_key(PyObject* key) {
    // Packed, or a key that is a tuple would be taken for the exception's arguments.
    if (const Ref arguments{PyTuple_Pack(1, key)}) PyErr_SetObject(PyExc_KeyError, arguments.get());
    return {};
}

inline Failure fail_for_memory() {
    PyErr_NoMemory();
    return {};
}

// Ends the process. The parentheses avoid the macro, which would put this function's name in front.
[[noreturn]] inline void fatal_error(const char* message) {
    (Py_FatalError)(message);
}

// Takes the result of one of the interpreter's conversions, which fail with -1.
template <class T>
std::optional<T> checked(T value) {
    if (value == static_cast<T>(-1) && PyErr_Occurred()) return std::nullopt;
    return value;
}

}  // namespace py
