// Converts between Python objects and C values of any type.
#pragma once

#include "backend/ctype.h"
#include "backend/memory.h"
#include "backend/python_support.h"

#include <optional>

namespace backend {

// The end of the memory that an address lies in, where the backend knows it: that of owned memory, and of
// every view into it. Stores into arrays, structs, unions and slices, and the reads of string() and
// buffer(), stop there.
using Limit = const char*;
inline constexpr Limit unknown_limit = nullptr;

// How many bytes from `address` on lie before the limit: none if it lies beyond.
inline Py_ssize_t room_before(Limit limit, const char* address) {
    if (limit == unknown_limit) return PY_SSIZE_T_MAX;
    return address_value(limit) > address_value(address)
               ? static_cast<Py_ssize_t>(address_value(limit) - address_value(address))
               : 0;
}

// What bounds the stores into an item of an aggregate: the item's own end, or the aggregate's limit if
// that comes first.
inline Limit item_limit(const char* item, const CTypeDescr& type, Limit limit) {
    const Limit end = advance(item, type.ct_size);
    return limit == unknown_limit || address_value(end) < address_value(limit) ? end : limit;
}

// False, with IndexError, if `size` bytes from `address` on would pass the limit. The destination is
// named as "`kind` 'name'". A store of several parts asks this before it writes the first.
[[nodiscard]] bool check_room(const char* address, Py_ssize_t size, Limit limit, const char* kind,
                              const char* name);

// Structs, unions and arrays are not copied: the result designates `address`, and keeps the limit.
PyObject* convert_to_object(const char* address, CTypeDescr& type, Limit limit);
inline PyObject* convert_to_object(const char* address, CTypeDescr& type) {
    return convert_to_object(address, type, unknown_limit);
}

// What was stored before a failure stays.
[[nodiscard]] bool convert_from_object(char* address, CTypeDescr& type, PyObject* object,
                                       Limit limit = unknown_limit);

// Like convert_from_object for a pointer type, but a Python file is good for a FILE *.
[[nodiscard]] bool pointer_from_object(void* address, CTypeDescr& type, PyObject* object);

// Stores a pointer argument at `address` and returns 0, or returns the size of the storage that an
// initializer needs; fill_array_from_object fills that.
std::optional<Py_ssize_t> prepare_pointer_argument(CTypeDescr& type, PyObject* object, void* address);

// The enumerator's name, after its value if that is wanted; only the value if it has no name.
PyObject* convert_cdata_to_enum_string(CTypeDescr& type, const char* address, bool with_value);

Failure raise_initializer_type_error(PyObject* object, const CTypeDescr& type, const char* expected);
Failure fail_on_opaque(const CTypeDescr& type);

}  // namespace backend
