// The conversion table that the backend publishes for binding modules. It is all that they see of it.
#pragma once

#include "pyapi/python.h"

#include <cstdint>

namespace backend {

// The table is the pointer of a capsule, which is an attribute of the module.
inline constexpr const char* module_name = "_tundrel_backend";
inline constexpr const char* api_attribute_name = "_C_API";
inline constexpr const char* api_capsule_name = "tundrel";

// Modules copy the table whole, so a slot is never moved, removed or reused.
//
// All but the two errno slots need the interpreter lock. A `ctype` that is not a type descriptor gives
// TypeError. A slot that returns an object returns a new reference, or null with an exception set. One that
// returns a C value fails with -1 or null, which PyErr_Occurred() tells from a result.
struct CApiTable {
    const void* unused;

    int (*int8_from_object)(PyObject* object);
    int (*uint8_from_object)(PyObject* object);
    int (*int16_from_object)(PyObject* object);
    int (*uint16_from_object)(PyObject* object);
    int (*int32_from_object)(PyObject* object);
    unsigned (*uint32_from_object)(PyObject* object);
    std::int64_t (*int64_from_object)(PyObject* object);
    std::uint64_t (*uint64_from_object)(PyObject* object);
    int (*char_from_object)(PyObject* object);

    // For pointers to data and to functions alike. The cdata does not own what it points to.
    PyObject* (*pointer_to_object)(const void* pointer, PyObject* ctype);
    void* (*pointer_from_object)(PyObject* object, PyObject* ctype);

    // A list of the values before the first negative one.
    PyObject* (*struct_layout_to_list)(const Py_ssize_t* values);

    // Go right before and right after a C call, to carry errno from and to Python code on this thread.
    void (*restore_saved_errno)();
    void (*save_current_errno)();

    PyObject* (*char_to_object)(char value);

    // Read and store a value of any type. A store returns 0 or -1.
    PyObject* (*convert_to_object)(const void* address, PyObject* ctype);
    int (*convert_from_object)(void* address, PyObject* ctype, PyObject* object);

    // A cdata that owns a copy of the struct.
    PyObject* (*struct_copy_to_object)(const void* address, PyObject* ctype);

    wchar_t (*wchar_from_object)(PyObject* object);
    PyObject* (*wchar_to_object)(wchar_t value);
    long double (*long_double_from_object)(PyObject* object);

    // Fails with true.
    bool (*bool_from_object)(PyObject* object);

    // Returns 0 with the argument in `*pointer`, or -1, or the size of the storage that a list, tuple or str
    // needs. The caller then provides that many zeroed bytes, aligned for any type, and hands them to
    // fill_array_from_object with the same ctype and object before any Python code can change the list.
    Py_ssize_t (*prepare_pointer_argument)(PyObject* ctype, PyObject* object, void** pointer);
    int (*fill_array_from_object)(void* storage, PyObject* ctype, PyObject* object);
};

static_assert(sizeof(CApiTable) == 25 * sizeof(void*));

}  // namespace backend
