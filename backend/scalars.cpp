#include "backend/scalars.h"

#include "backend/cdata.h"
#include "backend/raw_data.h"

namespace backend {
namespace {

Failure fail_on_non_integer() {
    return fail(PyExc_TypeError, "an integer is required");
}

py::Ref truncate_to_int(PyObject* object) {
    if (PyLong_Check(object)) return py::Ref::share(object);
    const PyNumberMethods* number = Py_TYPE(object)->tp_as_number;
    if (!number || !number->nb_int) return fail_on_non_integer();
    py::Ref integer{number->nb_int(object)};
    if (integer && !PyLong_Check(integer.get())) return fail(PyExc_TypeError, "integer conversion failed");
    return integer;
}

}  // namespace

bool is_float_like(PyObject* object) {
    return PyFloat_Check(object) || as_cdata(object, CTF_FLOAT);
}

py::Ref object_as_int(PyObject* object) {
    if (!PyLong_Check(object) && is_float_like(object)) return fail_on_non_integer();
    return truncate_to_int(object);
}

std::optional<long long> object_as_long_long(PyObject* object) {
    if (PyLong_Check(object)) return checked(PyLong_AsLongLong(object));
    const py::Ref integer = object_as_int(object);
    if (!integer) return std::nullopt;
    return checked(PyLong_AsLongLong(integer.get()));
}

std::optional<unsigned long long> object_as_unsigned_long_long(PyObject* object, Strictness strictness) {
    const py::Ref integer =
        strictness == Strictness::strict ? object_as_int(object) : truncate_to_int(object);
    if (!integer) return std::nullopt;
    if (strictness == Strictness::wrapping) return PyLong_AsUnsignedLongLongMask(integer.get());

    int overflow = 0;
    const long long value = PyLong_AsLongLongAndOverflow(integer.get(), &overflow);
    if (overflow > 0) return checked(PyLong_AsUnsignedLongLong(integer.get()));
    if (value < 0) return fail(PyExc_OverflowError, "can't convert negative number to unsigned");
    return value;
}

Failure raise_integer_overflow(PyObject* object, const char* type_name) {
    return fail(PyExc_OverflowError, "integer %S does not fit '%s'", object, type_name);
}

std::optional<unsigned char> char_from_object(PyObject* object) {
    if (PyBytes_Check(object) && PyBytes_GET_SIZE(object) == 1) {
        return load<unsigned char>(PyBytes_AS_STRING(object));
    }
    const CData* data = as_cdata(object);
    if (data && data->c_type->is_narrow_char()) return load<unsigned char>(data->c_address);
    return fail(PyExc_TypeError, "initializer for ctype 'char' must be a bytes of length 1, not %.200s",
                Py_TYPE(object)->tp_name);
}

std::optional<wchar_t> wchar_from_object(PyObject* object) {
    if (const auto unit = _my_PyUnicode_AsSingleWideChar(object)) return unit;
    const CData* data = as_cdata(object);
    if (data && data->c_type->is_wide_char()) return load<wchar_t>(data->c_address);
    return fail(PyExc_TypeError,
                "initializer for ctype 'wchar_t' must be a unicode string of length 1, not %.200s",
                Py_TYPE(object)->tp_name);
}

std::optional<long double> long_double_from_object(PyObject* object) {
    if (const CData* data = as_cdata(object, CTF_LONG_DOUBLE)) return load<long double>(data->c_address);
    return checked(PyFloat_AsDouble(object));
}

PyObject* char_to_object(char value) {
    return PyBytes_FromStringAndSize(&value, 1);
}

PyObject* wchar_to_object(wchar_t value) {
    return PyUnicode_FromWideChar(&value, 1);
}

void _my_PyUnicode_AsWideChar(PyObject* text, char* address, Py_ssize_t count) {
    const Py_ssize_t length = _my_PyUnicode_SizeAsWideChar(text);
    for (Py_ssize_t i = 0; i < count; ++i, address += sizeof(wchar_t)) {
        store(address, static_cast<wchar_t>(i < length ? PyUnicode_READ_CHAR(text, i) : 0));
    }
}

std::optional<wchar_t> _my_PyUnicode_AsSingleWideChar(PyObject* object) {
    if (!PyUnicode_Check(object) || _my_PyUnicode_SizeAsWideChar(object) != 1) return std::nullopt;
    return static_cast<wchar_t>(PyUnicode_READ_CHAR(object, 0));
}

}  // namespace backend
