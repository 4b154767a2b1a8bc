#include "backend/conversions.h"

#include "backend/cdata.h"
#include "backend/file_bridge.h"
#include "backend/initializers.h"
#include "backend/memory.h"
#include "backend/python_support.h"
#include "backend/raw_data.h"
#include "backend/scalars.h"

#include <algorithm>
#include <climits>

namespace backend {
namespace {

PyObject* unsigned_to_object(const char* address, const CTypeDescr& type) {
    const std::uint64_t value = read_raw_unsigned_data(address, type.ct_size);
    return type.is(CTF_FITS_LONG) ? PyLong_FromLong(static_cast<long>(value))
                                  : PyLong_FromUnsignedLongLong(value);
}

// Stays a cdata, since a Python float would lose precision.
PyObject* long_double_to_object(const char* address, CTypeDescr& type) {
    auto data = new_inline_cdata(type);
    if (data) write_raw_long_double_data(data->c_address, load<long double>(address));
    return to_python(std::move(data));
}

std::uint64_t largest_unsigned(const CTypeDescr& type) {
    return type.is(CTF_BOOL) ? 1 : UINT64_MAX >> (64 - type.ct_size * CHAR_BIT);
}

bool store_signed(char* address, const CTypeDescr& type, PyObject* object) {
    const auto value = object_as_long_long(object);
    if (!value) return false;
    const auto largest = static_cast<long long>(largest_unsigned(type) / 2);
    if (*value > largest || *value < -largest - 1) return raise_integer_overflow(object, type.ct_name);
    write_raw_integer_data(address, static_cast<std::uint64_t>(*value), type.ct_size);
    return true;
}

bool store_unsigned(char* address, const CTypeDescr& type, PyObject* object) {
    const auto value = object_as_unsigned_long_long(object, Strictness::strict);
    if (!value) return false;
    if (*value > largest_unsigned(type)) return raise_integer_overflow(object, type.ct_name);
    write_raw_integer_data(address, *value, type.ct_size);
    return true;
}

bool store_floating(char* address, const CTypeDescr& type, PyObject* object) {
    if (type.is(CTF_LONG_DOUBLE)) {
        const auto value = long_double_from_object(object);
        if (value) write_raw_long_double_data(address, *value);
        return value.has_value();
    }
    const auto value = checked(PyFloat_AsDouble(object));
    if (value) write_raw_float_data(address, type.ct_size, *value);
    return value.has_value();
}

template <class T>
bool store_converted(void* address, std::optional<T> value) {
    if (value) store(address, *value);
    return value.has_value();
}

bool store_pointer(void* address, const CTypeDescr& type, PyObject* object) {
    const CData* data = as_cdata(object);
    if (!data) return raise_initializer_type_error(object, type, "cdata pointer");
    const CTypeDescr& source = data->c_type->decayed();
    if (!source.is(CTF_ANY_POINTER)) return raise_initializer_type_error(object, type, "pointer or array");
    if (&source != &type && !source.is(CTF_CAST_ANY) && !type.is(CTF_CAST_ANY)) {
        return raise_initializer_type_error(object, type, "pointer to same type");
    }
    store(address, data->c_address);
    return true;
}

// The whole struct or union must lie before the limit, whichever fields the initializer names.
bool store_record(char* address, const CTypeDescr& type, PyObject* object, Limit limit) {
    if (type.is(CTF_OPAQUE)) return fail_on_opaque(type);
    if (!check_room(address, type.ct_size, limit, "initializer for", type.ct_name)) return false;
    const CData* data = as_cdata(object);
    if (!data || data->c_type != &type) return fill_struct_from_object(address, type, object, limit);
    if (!expect_address(*data)) return false;
    std::memmove(address, data->c_address, static_cast<std::size_t>(type.ct_size));
    return true;
}

}  // namespace

PyObject* convert_to_object(const char* address, CTypeDescr& type, Limit limit) {
    if (type.is(CTF_SIGNED_INT)) return PyLong_FromLongLong(read_raw_signed_data(address, type.ct_size));
    if (type.is(CTF_UNSIGNED_INT)) return unsigned_to_object(address, type);
    if (type.is(CTF_LONG_DOUBLE)) return long_double_to_object(address, type);
    if (type.is(CTF_FLOAT)) return PyFloat_FromDouble(read_raw_float_data(address, type.ct_size));
    if (type.is_narrow_char()) return char_to_object(*address);
    if (type.is_wide_char()) return wchar_to_object(load<wchar_t>(address));
    if (type.is(CTF_ANY_POINTER)) return new_pointing_cdata(load<char*>(address), type);
    if (type.is(CTF_OPAQUE)) return fail_on_opaque(type);
    if (type.is_unsized_array()) return new_pointing_cdata(address, type.decayed(), limit);
    if (type.is(CTF_RECORD | CTF_ARRAY)) return new_pointing_cdata(address, type, limit);
    return fail(PyExc_SystemError, "convert_to_object: '%s'", type.ct_name);
}

bool convert_from_object(char* address, CTypeDescr& type, PyObject* object, Limit limit) {
    if (type.is(CTF_SIGNED_INT)) return store_signed(address, type, object);
    if (type.is(CTF_UNSIGNED_INT)) return store_unsigned(address, type, object);
    if (type.is(CTF_ANY_POINTER)) return store_pointer(address, type, object);
    if (type.is(CTF_FLOAT)) return store_floating(address, type, object);
    if (type.is_narrow_char()) return store_converted(address, char_from_object(object));
    if (type.is_wide_char()) return store_converted(address, wchar_from_object(object));
    if (type.is(CTF_ARRAY)) return fill_array_from_object(address, type, object, limit);
    if (type.is(CTF_RECORD)) return store_record(address, type, object, limit);
    return fail(PyExc_SystemError, "convert_from_object: '%s'", type.ct_name);
}

bool pointer_from_object(void* address, CTypeDescr& type, PyObject* object) {
    if (!is_file_for(type, object)) return store_pointer(address, type, object);
    void* stream = python_file_as_FILE(object);
    if (stream) store(address, stream);
    return stream != nullptr;
}

std::optional<Py_ssize_t> prepare_pointer_argument(CTypeDescr& type, PyObject* object, void* address) {
    if (type.is(CTF_POINTER)) {
        const CTypeDescr& item = type.item();
        if (PyBytes_Check(object) && (type.is(CTF_CAST_ANY) || item.is_byte())) {
            store(address, PyBytes_AS_STRING(object));
            return 0;
        }
        if (item.ct_size > 0 && (is_list_or_tuple(object) || PyUnicode_Check(object))) {
            const auto size = array_size(*initializer_length(object), item.ct_size);
            if (!size) return std::nullopt;
            return std::max<Py_ssize_t>(*size, 1);
        }
    }
    if (!pointer_from_object(address, type, object)) return std::nullopt;
    return 0;
}

PyObject* convert_cdata_to_enum_string(CTypeDescr& type, const char* address, bool with_value) {
    assert(type.is(CTF_ENUM));
    const py::Ref value{convert_to_object(address, type)};
    if (!value) return nullptr;
    PyObject* name = PyDict_GetItemWithError(type.names_by_value(), value.get());
    if (!name) return PyErr_Occurred() ? nullptr : PyObject_Str(value.get());
    return with_value ? PyUnicode_FromFormat("%S: %U", value.get(), name) : Py_NewRef(name);
}

Failure raise_initializer_type_error(PyObject* object, const CTypeDescr& type, const char* expected) {
    if (const CData* data = as_cdata(object)) {
        return fail(PyExc_TypeError, "initializer for ctype '%s' must be a %s, not cdata '%s'", type.ct_name,
                    expected, data->type_name());
    }
    return fail(PyExc_TypeError, "initializer for ctype '%s' must be a %s, not %.200s", type.ct_name,
                expected, Py_TYPE(object)->tp_name);
}

bool check_room(const char* address, Py_ssize_t size, Limit limit, const char* kind, const char* name) {
    const Py_ssize_t room = room_before(limit, address);
    if (size <= room) return true;
    return fail(PyExc_IndexError, "%s '%s' passes the end of its memory (needs %zd bytes, %zd left)", kind,
                name, size, room);
}

Failure fail_on_opaque(const CTypeDescr& type) {
    return fail(PyExc_TypeError, "cdata '%s' is opaque", type.ct_name);
}

}  // namespace backend
