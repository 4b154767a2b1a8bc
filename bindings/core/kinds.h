// The kinds of argument and result that the signature of a binding is written in.
//
// A kind names its C type as `C`. Its `from_object` converts an argument, or returns false with an exception
// set; its `to_object` converts a result.
#pragma once

#include "bindings/core/frame.h"
#include "pyapi/python.h"
#include "pyapi/scratch.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace bindings {

struct Void {
    using C = void;
};

template <std::integral Type>
struct Integer {
    using C = Type;

    static bool from_object(PyObject* object, C& value, py::Scratch&) {
        value = static_cast<C>(slot()(object));
        return value != static_cast<C>(-1) || !PyErr_Occurred();
    }

    static PyObject* to_object(C value) {
        if constexpr (std::is_signed_v<C>) {
            return PyLong_FromLong(value);
        } else {
            return PyLong_FromUnsignedLong(value);
        }
    }

private:
    static auto slot() {
        if constexpr (std::same_as<C, std::uint8_t>) {
            return _tundrel_api_table.uint8_from_object;
        } else if constexpr (std::same_as<C, std::int32_t>) {
            return _tundrel_api_table.int32_from_object;
        } else if constexpr (std::same_as<C, std::uint32_t>) {
            return _tundrel_api_table.uint32_from_object;
        } else if constexpr (std::same_as<C, std::int64_t>) {
            return _tundrel_api_table.int64_from_object;
        } else {
            static_assert(std::same_as<C, std::uint64_t>);
            return _tundrel_api_table.uint64_from_object;
        }
    }
};

using UInt8 = Integer<std::uint8_t>;
using Int = Integer<int>;
using UInt = Integer<unsigned>;
using Long = Integer<long>;
using ULong = Integer<unsigned long>;
using Size = Integer<std::size_t>;

struct Double {
    using C = double;

    static bool from_object(PyObject* object, C& value, py::Scratch&) {
        value = PyFloat_AsDouble(object);
        return value != -1.0 || !PyErr_Occurred();
    }
};

// The conversions that need a descriptor, which they take from the type list at `index`.
bool pointer_argument(PyObject* object, int index, void*& value, py::Scratch& scratch);
bool callback_argument(PyObject* object, int index, void*& value);
bool enum_argument(PyObject* object, int index, void* value);
PyObject* pointer_result(const void* value, int index);
PyObject* enum_result(const void* value, int index);

// Raises RuntimeError.
PyObject* refuse_null_pointer();

// Takes a cdata, bytes in place, or an initializer that is copied for the length of the call.
template <class Type, int Index>
struct Pointer {
    using C = Type;
    static constexpr int index = Index;

    static bool from_object(PyObject* object, C& value, py::Scratch& scratch) {
        void* address = nullptr;
        const bool converted = pointer_argument(object, Index, address, scratch);
        value = reinterpret_cast<C>(address);
        return converted;
    }

    static PyObject* to_object(C value) {
        return pointer_result(reinterpret_cast<const void*>(value), Index);
    }
};

// A function pointer: takes only a cdata.
template <class Type, int Index>
struct Callback : Pointer<Type, Index> {
    static bool from_object(PyObject* object, Type& value, py::Scratch&) {
        void* address = nullptr;
        const bool converted = callback_argument(object, Index, address);
        value = reinterpret_cast<Type>(address);
        return converted;
    }
};

// A pointer that the binding itself reads through. What null means to the library is left to the library.
template <class Kind>
struct NonNull : Kind {
    static bool from_object(PyObject* object, typename Kind::C& value, py::Scratch& scratch) {
        if (!Kind::from_object(object, value, scratch)) return false;
        if (!value) refuse_null_pointer();
        return value != nullptr;
    }
};

template <class Type, int Index>
struct Enum {
    using C = Type;
    static constexpr int index = Index;

    static bool from_object(PyObject* object, C& value, py::Scratch&) {
        return enum_argument(object, Index, &value);
    }

    static PyObject* to_object(C value) { return enum_result(&value, Index); }
};

}  // namespace bindings
