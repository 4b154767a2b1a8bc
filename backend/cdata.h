// C data as Python sees it: a type and an address, in three Python types that differ in what they own.
#pragma once

#include "backend/conversions.h"
#include "backend/ctype.h"
#include "backend/memory.h"
#include "pyapi/buffer.h"

namespace backend {

// Owns nothing, unless it holds a primitive value, which then lies behind the record: hence the alignment.
struct alignas(basic_alignment) CData {
    PyObject header;
    CTypeDescr* c_type;
    char* c_address;  // the value of a pointer; for any other type, where the value lies
    PyObject* c_weakrefs;
    Py_ssize_t c_length;  // of an array whose type has none
    Limit c_limit;        // the end of the owned or exported memory that this lies in

    const char* type_name() const { return c_type->ct_name; }
    Py_ssize_t array_length() const {
        return c_type->is_unsized_array() ? c_length : c_type->ct_count_or_align;
    }
    Py_ssize_t size() const {
        return c_type->is_unsized_array() ? c_length * c_type->item().ct_size : c_type->ct_size;
    }

    // The size of what a pointer points to; for any other type, its own.
    Py_ssize_t designated_size() const { return c_type->is(CTF_POINTER) ? c_type->item().ct_size : size(); }
};

// Owns its memory, which lies behind the record.
struct CDataOwn : CData {
    CDataOwn* c_owned_struct;  // for a pointer to a struct or union: the object that has the memory
};

// Keeps a Python object alive. It is a handle, a callback or a buffer view, as its type tells.
struct CDataOwnGC : CDataOwn {
    PyObject* kept;  // the object of a handle, or the info tuple of a callback
    py::Buffer* c_view;
};

extern PyTypeObject CData_Type;
extern PyTypeObject CDataOwning_Type;
extern PyTypeObject CDataOwningGC_Type;

inline bool is_owning(const PyObject* object) {
    return object->ob_type == &CDataOwning_Type || object->ob_type == &CDataOwningGC_Type;
}

// Null, without an exception, for any other object.
inline CData* as_cdata(PyObject* object) {
    return Py_IS_TYPE(object, &CData_Type) || is_owning(object) ? reinterpret_cast<CData*>(object) : nullptr;
}

// Null also for a cdata whose type has none of the flags.
inline CData* as_cdata(PyObject* object, unsigned flags) {
    CData* data = as_cdata(object);
    return data && data->c_type->is(flags) ? data : nullptr;
}

// Null, with TypeError, for any other object.
CData* expect_cdata(PyObject* object);

// False, with RuntimeError, if the address is null.
inline bool expect_address(const CData& data) {
    if (data.c_address) return true;
    return fail(PyExc_RuntimeError, "cannot dereference null pointer from cdata '%s'", data.type_name());
}

// The bytes from the cdata's address to its limit.
inline Py_ssize_t room_of(const CData& data) {
    return room_before(data.c_limit, data.c_address);
}

// `length` is for an array type that has none.
PyObject* new_pointing_cdata(const void* address, CTypeDescr& type, Limit limit = unknown_limit,
                             Py_ssize_t length = 0);

// With room for one primitive value, which the caller writes.
py::Owned<CData> new_inline_cdata(CTypeDescr& type);

// With `size` zeroed bytes, aligned for the type or for what it points to.
py::Owned<CDataOwn> new_owning_cdata(Py_ssize_t size, CTypeDescr& type);

// With nothing to keep yet.
py::Owned<CDataOwnGC> new_keeping_cdata(void* address, CTypeDescr& type);

// An owning copy.
PyObject* struct_copy_to_object(const char* address, CTypeDescr& type);

}  // namespace backend
