// Answers questions about types: size, alignment, offsets and declarations.
#include "backend/cdata.h"
#include "backend/ctype.h"
#include "backend/field.h"
#include "backend/module_functions.h"
#include "backend/python_support.h"

namespace backend {
namespace {

PyObject* field_type_and_offset(const CTypeDescr& type, PyObject* name) {
    if (!has_fields(type)) {
        return fail(PyExc_TypeError,
                    "with a field name argument, expected an initialized struct or union ctype");
    }
    const CField* field = expect_field(type, name);
    if (!field) return nullptr;
    if (field->is_bit_field()) return fail(PyExc_TypeError, "not supported for bitfields");
    return Py_BuildValue("On", field->cf_type, field->cf_offset);
}

PyObject* item_type_and_offset(const CTypeDescr& type, PyObject* key) {
    const auto index = checked(PyNumber_AsSsize_t(key, PyExc_OverflowError));
    if (!index) return fail(PyExc_TypeError, "field name or array index expected");
    if (!type.is(CTF_INDEXABLE) || type.item().ct_size < 0) {
        return fail(PyExc_TypeError,
                    "with an integer argument, expected an array ctype or a pointer to non-opaque");
    }
    Py_ssize_t offset = 0;
    if (__builtin_mul_overflow(*index, type.item().ct_size, &offset)) {
        return fail(PyExc_OverflowError, "array offset would overflow a Py_ssize_t");
    }
    return Py_BuildValue("On", type.ct_itemdescr, offset);
}

}  // namespace

PyObject* align_of(PyObject*, PyObject* object) {
    const CTypeDescr* type = expect_ctype(object);
    if (!type) return nullptr;
    const auto alignment = ctype_alignment(*type);
    return alignment ? PyLong_FromSsize_t(*alignment) : nullptr;
}

PyObject* size_of(PyObject*, PyObject* object) {
    if (const CData* data = as_cdata(object)) return PyLong_FromSsize_t(data->size());
    const CTypeDescr* type = as_ctype(object);
    if (!type) return fail(PyExc_TypeError, "expected a 'cdata' or 'ctype' object");
    if (type->ct_size < 0) return fail(PyExc_ValueError, "ctype '%s' is of unknown size", type->ct_name);
    return PyLong_FromSsize_t(type->ct_size);
}

PyObject* type_of(PyObject*, PyObject* object) {
    const CData* data = expect_cdata(object);
    return data ? py::object(retain(*data->c_type)) : nullptr;
}

PyObject* typeoffsetof(PyObject*, PyObject* arguments) {
    CTypeDescr* type = nullptr;
    PyObject* key = nullptr;
    int following = 0;
    if (!PyArg_ParseTuple(arguments, "O!O|i:typeoffsetof", &CTypeDescr_Type, &type, &key, &following)) {
        return nullptr;
    }
    if (!PyUnicode_Check(key)) return item_type_and_offset(*type, key);
    return field_type_and_offset(following == 0 && type->is(CTF_POINTER) ? type->item() : *type, key);
}

PyObject* getcname(PyObject*, PyObject* arguments) {
    CTypeDescr* type = nullptr;
    const char* declarator = nullptr;
    if (!PyArg_ParseTuple(arguments, "O!s:getcname", &CTypeDescr_Type, &type, &declarator)) return nullptr;
    return PyUnicode_FromString(name_with_declarator(*type, declarator).c_str());
}

}  // namespace backend
