// Makes a cdata of a given type from a value or an address, as a cast in C does: without checks.
#include "backend/cdata.h"
#include "backend/conversions.h"
#include "backend/file_bridge.h"
#include "backend/memory.h"
#include "backend/module_functions.h"
#include "backend/python_support.h"
#include "backend/raw_data.h"
#include "backend/scalars.h"

namespace backend {
namespace {

using Integer = std::optional<unsigned long long>;

// For an int or a float. Their own test of truth could be overridden.
Integer is_nonzero(PyObject* number) {
    if (PyFloat_Check(number)) return PyFloat_AS_DOUBLE(number) != 0.0;
    if (PyLong_Check(number)) return PyLong_Type.tp_as_number->nb_bool(number);
    return fail(PyExc_TypeError, "integer/float conversion failed");
}

Integer number_truth_value(PyObject* object) {
    if (PyLong_Check(object) || PyFloat_Check(object)) return is_nonzero(object);
    if (is_float_like(object)) return long_double_from_object(object) != 0.0L;

    const PyNumberMethods* methods = Py_TYPE(object)->tp_as_number;
    if (!methods || (!methods->nb_float && !methods->nb_int)) {
        return fail(PyExc_TypeError, "integer/float expected");
    }
    const py::Ref number{methods->nb_float && !as_cdata(object) ? methods->nb_float(object)
                                                                : methods->nb_int(object)};
    return number ? is_nonzero(number.get()) : std::nullopt;
}

PyObject* cast_to_address(CTypeDescr& type, PyObject* object) {
    if (const CData* data = as_cdata(object, CTF_ADDRESS)) {
        return new_pointing_cdata(data->c_address, type, data->c_limit);
    }
    if (is_file_for(type, object)) {
        const std::FILE* stream = python_file_as_FILE(object);
        return stream ? new_pointing_cdata(stream, type) : nullptr;
    }
    const Integer value = object_as_unsigned_long_long(object, Strictness::wrapping);
    return value ? new_pointing_cdata(reinterpret_cast<void*>(*value), type) : nullptr;
}

Integer integer_for_cast(const CTypeDescr& type, PyObject* object) {
    if (const CData* data = as_cdata(object, CTF_ADDRESS)) {
        return reinterpret_cast<std::intptr_t>(data->c_address);
    }
    if (const auto unit = _my_PyUnicode_AsSingleWideChar(object)) return unit;
    if (PyUnicode_Check(object)) {
        return fail(PyExc_TypeError, "cannot cast unicode string of length %zd to ctype '%s'",
                    _my_PyUnicode_SizeAsWideChar(object), type.ct_name);
    }
    if (PyBytes_Check(object)) return char_from_object(object);
    if (type.is(CTF_BOOL)) return number_truth_value(object);
    return object_as_unsigned_long_long(object, Strictness::wrapping);
}

PyObject* cast_to_integer(CTypeDescr& type, PyObject* object) {
    const Integer value = integer_for_cast(type, object);
    if (!value) return nullptr;
    auto data = new_inline_cdata(type);
    if (data) write_raw_integer_data(data->c_address, type.is(CTF_BOOL) ? *value != 0 : *value, type.ct_size);
    return to_python(std::move(data));
}

// An object that converts to a floating value: characters become their codes.
py::Ref number_for_cast(const CTypeDescr& type, PyObject* object) {
    if (const CData* data = as_cdata(object)) {
        if (data->c_type->is(CTF_FLOAT)) return py::Ref::share(object);
        if (data->c_type->is(CTF_INTEGRAL)) return object_as_int(object);
        return fail(PyExc_TypeError, "cannot cast ctype '%s' to ctype '%s'", data->type_name(), type.ct_name);
    }
    if (const auto unit = _my_PyUnicode_AsSingleWideChar(object)) return py::Ref{PyLong_FromLong(*unit)};
    if (PyBytes_Check(object) && PyBytes_GET_SIZE(object) == 1) {
        return py::Ref{PyLong_FromLong(*char_from_object(object))};
    }
    if (PyBytes_Check(object) || PyUnicode_Check(object)) {
        return fail(PyExc_TypeError, "cannot cast %.200s object to ctype '%s'", Py_TYPE(object)->tp_name,
                    type.ct_name);
    }
    return py::Ref::share(object);
}

PyObject* cast_to_floating(CTypeDescr& type, PyObject* object) {
    const py::Ref number = number_for_cast(type, object);
    if (!number) return nullptr;
    auto data = new_inline_cdata(type);
    if (!data || !convert_from_object(data->c_address, type, number.get())) return nullptr;
    return to_python(std::move(data));
}

}  // namespace

PyObject* cast(PyObject*, PyObject* arguments) {
    CTypeDescr* type = nullptr;
    PyObject* object = nullptr;
    if (!PyArg_ParseTuple(arguments, "O!O:cast", &CTypeDescr_Type, &type, &object)) return nullptr;
    if (type->is(CTF_ADDRESS) && !type->is_unsized_array()) return cast_to_address(*type, object);
    if (type->is(CTF_INTEGRAL)) return cast_to_integer(*type, object);
    if (type->is(CTF_FLOAT)) return cast_to_floating(*type, object);
    return fail(PyExc_TypeError, "cannot cast to ctype '%s'", type->ct_name);
}

PyObject* rawaddressof(PyObject*, PyObject* arguments) {
    CTypeDescr* type = nullptr;
    CData* data = nullptr;
    Py_ssize_t offset = 0;
    if (!PyArg_ParseTuple(arguments, "O!O!n:rawaddressof", &CTypeDescr_Type, &type, &CData_Type, &data,
                          &offset)) {
        return nullptr;
    }
    if (!data->c_type->is(CTF_INDEXABLE | CTF_RECORD)) {
        return fail(PyExc_TypeError, "expected a cdata struct/union/array/pointer object");
    }
    if (!type->is(CTF_POINTER)) return fail(PyExc_TypeError, "expected a pointer ctype");
    return new_pointing_cdata(advance(data->c_address, offset), *type, data->c_limit);
}

}  // namespace backend
