#include "backend/type_constructors.h"

#include "backend/conversions.h"
#include "backend/memory.h"
#include "backend/module_functions.h"
#include "backend/python_support.h"

namespace backend {
namespace {

CTypeRef new_derived_ctype(CTypeDescr& item, std::string_view declarator, std::size_t offset,
                           unsigned flags) {
    CTypeRef type = new_declared_ctype(item, declarator, offset, flags);
    if (type) type->ct_itemdescr = retain(item);
    return type;
}

unsigned pointer_flags(const CTypeDescr& item) {
    if (item.is(CTF_RECORD)) return CTF_POINTER | CTF_PTR_TO_OWNED;
    if (item.is(CTF_VOID)) return CTF_POINTER | CTF_CAST_ANY | CTF_VOID_PTR;
    if (item.is_narrow_char()) return CTF_POINTER | CTF_CAST_ANY;
    return CTF_POINTER;
}

CTypeRef new_unsized_array(CTypeDescr& item) {
    return new_derived_ctype(item, "[]", 0,
                             CTF_ARRAY | (item.is_narrow_char() ? CTF_UNSIZED_CHAR_ARRAY : 0U));
}

CTypeRef new_sized_array(CTypeDescr& item, PyObject* length) {
    const auto count = length_from_object(length);
    if (!count) return {};
    const auto size = array_size(*count, item.ct_size);
    if (!size) return {};

    CTypeRef type = new_derived_ctype(item, '[' + std::to_string(*count) + ']', 0, CTF_ARRAY);
    if (!type) return {};
    type->ct_size = *size;
    type->ct_count_or_align = *count;
    return type;
}

// The dict by name and the dict by value, as a tuple.
py::Ref enumerator_tables(PyObject* names, PyObject* values, CTypeDescr& base) {
    const py::Ref by_name{PyDict_New()};
    const py::Ref by_value{PyDict_New()};
    if (!by_name || !by_value) return {};

    // Backwards, so that the first of two equal names or values is the one that stays.
    for (Py_ssize_t i = PyTuple_GET_SIZE(names) - 1; i >= 0; --i) {
        PyObject* name = PyTuple_GET_ITEM(names, i);
        PyObject* value = PyTuple_GET_ITEM(values, i);
        if (!PyUnicode_Check(name)) return fail(PyExc_TypeError, "enumerators must be a list of strings");
        char range_check[sizeof(std::uint64_t)];
        if (!convert_from_object(range_check, base, value) ||
            PyDict_SetItem(by_name.get(), name, value) < 0 ||
            PyDict_SetItem(by_value.get(), value, name) < 0) {
            return {};
        }
    }
    return py::Ref{PyTuple_Pack(2, by_name.get(), by_value.get())};
}

}  // namespace

std::optional<Py_ssize_t> length_from_object(PyObject* number) {
    const auto length = checked(PyNumber_AsSsize_t(number, PyExc_OverflowError));
    if (length && *length < 0) return fail(PyExc_ValueError, "negative array length");
    return length;
}

CTypeRef build_array_ctype(CTypeDescr& pointer, PyObject* length) {
    if (!pointer.is(CTF_POINTER)) return fail(PyExc_TypeError, "first arg must be a pointer ctype");
    CTypeDescr& item = pointer.item();
    if (item.ct_size < 0) return fail(PyExc_ValueError, "array item of unknown size: '%s'", item.ct_name);

    CTypeRef type = length == Py_None ? new_unsized_array(item) : new_sized_array(item, length);
    if (type) type->ct_aux = py::object(retain(pointer));
    return type;
}

PyObject* new_pointer_type(PyObject*, PyObject* arguments) {
    CTypeDescr* item = nullptr;
    if (!PyArg_ParseTuple(arguments, "O!:new_pointer_type", &CTypeDescr_Type, &item)) return nullptr;
    CTypeRef type = new_derived_ctype(*item, item->is(CTF_ARRAY) ? "(*)" : " *", 2, pointer_flags(*item));
    if (type) type->ct_size = sizeof(void*);
    return to_python(std::move(type));
}

PyObject* new_array_type(PyObject*, PyObject* arguments) {
    CTypeDescr* pointer = nullptr;
    PyObject* length = nullptr;
    if (!PyArg_ParseTuple(arguments, "O!O:new_array_type", &CTypeDescr_Type, &pointer, &length)) {
        return nullptr;
    }
    return to_python(build_array_ctype(*pointer, length));
}

PyObject* new_void_type(PyObject*, PyObject*) {
    return to_python(new_ctype_object("void", CTF_VOID | CTF_OPAQUE));
}

PyObject* new_struct_type(PyObject*, PyObject* arguments) {
    const char* text = nullptr;
    if (!PyArg_ParseTuple(arguments, "s:new_struct_type", &text)) return nullptr;
    const std::string_view name = text;
    const bool is_file = name == "struct _IO_FILE" || name == "FILE";
    return to_python(new_ctype_object(name, CTF_STRUCT | CTF_OPAQUE | (is_file ? CTF_FILE : 0U)));
}

PyObject* new_union_type(PyObject*, PyObject* arguments) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(arguments, "s:new_union_type", &name)) return nullptr;
    return to_python(new_ctype_object(name, CTF_UNION | CTF_OPAQUE));
}

PyObject* new_enum_type(PyObject*, PyObject* arguments) {
    const char* name = nullptr;
    PyObject* enumerators = nullptr;
    PyObject* values = nullptr;
    CTypeDescr* base = nullptr;
    if (!PyArg_ParseTuple(arguments, "sO!O!O!:new_enum_type", &name, &PyTuple_Type, &enumerators,
                          &PyTuple_Type, &values, &CTypeDescr_Type, &base)) {
        return nullptr;
    }
    if (PyTuple_GET_SIZE(enumerators) != PyTuple_GET_SIZE(values)) {
        return fail(PyExc_ValueError, "tuple args must have the same size");
    }
    if (!base->is(CTF_INTEGER)) {
        return fail(PyExc_TypeError, "expected a primitive signed or unsigned base type");
    }

    py::Ref tables = enumerator_tables(enumerators, values, *base);
    if (!tables) return nullptr;
    CTypeRef type = new_ctype_object(name, base->ct_flags | CTF_ENUM);
    if (!type) return nullptr;
    type->ct_aux = tables.release();
    type->ct_native = base->ct_native;
    type->ct_size = base->ct_size;
    type->ct_count_or_align = base->ct_count_or_align;
    return to_python(std::move(type));
}

}  // namespace backend
