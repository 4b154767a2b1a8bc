// The descriptor of a C type, which drives every conversion, allocation and call.
#pragma once

#include "pyapi/ref.h"

#include <ffi.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace backend {

struct CallDescription;
struct CField;

enum CTypeFlag : unsigned {
    // The kinds. Every type has exactly one.
    CTF_SIGNED_INT = 0x1,
    CTF_UNSIGNED_INT = 0x2,
    CTF_CHAR = 0x4,  // char or wchar_t
    CTF_FLOAT = 0x8,
    CTF_POINTER = 0x10,
    CTF_ARRAY = 0x20,
    CTF_STRUCT = 0x40,
    CTF_UNION = 0x80,
    CTF_FUNCTION_PTR = 0x100,
    CTF_VOID = 0x200,

    CTF_CAST_ANY = 0x400,  // void * or char *: compatible with every pointer
    CTF_FITS_LONG = 0x800,
    CTF_OPAQUE = 0x1000,  // void, or a struct or union that is not completed yet
    CTF_ENUM = 0x2000,
    CTF_PTR_TO_OWNED = 0x4000,   // pointer to a struct or union
    CTF_CUSTOM_LAYOUT = 0x8000,  // a field was moved, or came from an anonymous member
    CTF_LONG_DOUBLE = 0x10000,
    CTF_BOOL = 0x20000,
    CTF_FILE = 0x40000,
    CTF_VOID_PTR = 0x80000,
    CTF_VAR_ARRAY_TAIL = 0x100000,  // has a field that is an array without length
    CTF_UNSIZED_CHAR_ARRAY = 0x200000,

    // Sets of kinds.
    CTF_INTEGER = CTF_SIGNED_INT | CTF_UNSIGNED_INT,
    CTF_INTEGRAL = CTF_INTEGER | CTF_CHAR,
    CTF_PRIMITIVE = CTF_INTEGRAL | CTF_FLOAT,
    CTF_RECORD = CTF_STRUCT | CTF_UNION,
    CTF_ANY_POINTER = CTF_POINTER | CTF_FUNCTION_PTR,
    CTF_INDEXABLE = CTF_POINTER | CTF_ARRAY,
    CTF_ADDRESS = CTF_ANY_POINTER | CTF_ARRAY,
};

// Types are compared by identity. They never change once built, except that a struct or union is completed
// and that a pointer remembers the type of its slices.
struct CTypeDescr {
    PyVarObject header;
    CTypeDescr* ct_itemdescr;  // of a pointer or array

    // Struct or union: the dict from name to CField. Array: its pointer type. Pointer: the type of its
    // slices. Function: (abi, result, arguments...). Enum: (dict by name, dict by value).
    PyObject* ct_aux;

    union {
        ffi_type* primitive;
        CField* first_field;    // belongs to the field dict
        CallDescription* call;  // owned; null if variadic or beyond what libffi can express
    } ct_native;

    PyObject* ct_weakrefs;
    Py_ssize_t ct_size;            // -1 if unknown
    Py_ssize_t ct_count_or_align;  // an array's length, else the alignment; -1 if there is none
    unsigned ct_flags;
    std::size_t ct_name_insert_at;  // where a declarator goes
    const char* ct_name;            // lies behind the record

    bool is(unsigned any_of) const { return (ct_flags & any_of) != 0; }
    bool is_narrow_char() const { return is(CTF_CHAR) && ct_size == 1; }
    bool is_wide_char() const { return is(CTF_CHAR) && ct_size == sizeof(wchar_t); }
    bool is_byte() const { return is(CTF_INTEGRAL) && ct_size == 1; }
    bool is_unsized_array() const { return is(CTF_ARRAY) && ct_size < 0; }

    CTypeDescr& item() const { return *ct_itemdescr; }

    // The pointer type that an array decays to; any other type itself.
    CTypeDescr& decayed() { return is(CTF_ARRAY) ? *reinterpret_cast<CTypeDescr*>(ct_aux) : *this; }

    PyObject* abi() const { return PyTuple_GET_ITEM(ct_aux, 0); }
    CTypeDescr& result() const { return *reinterpret_cast<CTypeDescr*>(PyTuple_GET_ITEM(ct_aux, 1)); }
    std::span<CTypeDescr* const> arguments() const {
        const std::span signature{reinterpret_cast<CTypeDescr**>(PySequence_Fast_ITEMS(ct_aux)),
                                  static_cast<std::size_t>(PyTuple_GET_SIZE(ct_aux))};
        return signature.subspan(2);
    }

    PyObject* values_by_name() const { return PyTuple_GET_ITEM(ct_aux, 0); }
    PyObject* names_by_value() const { return PyTuple_GET_ITEM(ct_aux, 1); }
};

using CTypeRef = py::Owned<CTypeDescr>;

extern PyTypeObject CTypeDescr_Type;

// Null, without an exception, for any other object.
inline CTypeDescr* as_ctype(PyObject* object) {
    return Py_IS_TYPE(object, &CTypeDescr_Type) ? reinterpret_cast<CTypeDescr*>(object) : nullptr;
}

// Null, with TypeError, for any other object.
CTypeDescr* expect_ctype(PyObject* object);

// A type of unknown size, whose declarator goes at the end of its name.
CTypeRef new_ctype_object(std::string_view name, unsigned flags);

// A type named by `declarator` within the name of `base`. Its own declarator goes `offset` into that text.
CTypeRef new_declared_ctype(const CTypeDescr& base, std::string_view declarator, std::size_t offset,
                            unsigned flags);

std::string name_with_declarator(const CTypeDescr& type, std::string_view declarator);

std::optional<Py_ssize_t> ctype_alignment(const CTypeDescr& type);

// The alignment to allocate a value of the type at: a power of two, at least the allocators' own.
Py_ssize_t storage_alignment(const CTypeDescr& type);

}  // namespace backend
