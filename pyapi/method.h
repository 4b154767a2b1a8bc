// Declares the functions that the interpreter calls, so that no exception reaches it.
#pragma once

#include "pyapi/python.h"

#include <new>
#include <type_traits>

namespace py {

template <auto Function>
struct Guard;

template <class Result, class... Arguments, Result (*Function)(Arguments...)>
struct Guard<Function> {
    static Result call(Arguments... arguments) {
        try {
            return Function(arguments...);
        } catch (const std::bad_alloc&) {
            PyErr_NoMemory();
            if constexpr (std::is_pointer_v<Result>) {
                return nullptr;
            } else {
                return static_cast<Result>(-1);
            }
        }
    }
};

// Function, with a failed allocation turned into MemoryError and a result of null or -1.
template <auto Function>
constexpr auto guarded = &Guard<Function>::call;

// A row of a method table. The first parameter of Function may be the record of its own type.
template <auto Function>
PyMethodDef method(const char* name, int flags, const char* doc = nullptr) {
    return {name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(guarded<Function>)), flags, doc};
}

}  // namespace py
