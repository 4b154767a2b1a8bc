// Reads C strings, characters and enumerator names out of cdata.
#include "backend/cdata.h"
#include "backend/memory.h"
#include "backend/module_functions.h"
#include "backend/raw_data.h"

#include <algorithm>
#include <cstring>

namespace backend {
namespace {

Failure fail_on_non_string(const CData& data) {
    return fail(PyExc_TypeError, "string(): unexpected cdata '%s' argument", data.type_name());
}

// How many items may be read.
Py_ssize_t known_length(const CData& data) {
    const Py_ssize_t length = data.c_type->is(CTF_ARRAY) ? data.array_length() : PY_SSIZE_T_MAX;
    return std::min(length, room_of(data) / data.c_type->item().ct_size);
}

PyObject* read_bytes(const char* address, Py_ssize_t maximum) {
    const std::size_t length = strnlen(address, static_cast<std::size_t>(maximum));
    return PyBytes_FromStringAndSize(address, static_cast<Py_ssize_t>(length));
}

// Counted by hand: in a packed struct the string is not aligned as wcsnlen needs it.
PyObject* read_wide(const char* address, Py_ssize_t maximum) {
    Py_ssize_t length = 0;
    while (length < maximum && load<wchar_t>(advance(address, length, sizeof(wchar_t))) != 0) ++length;
    return PyUnicode_FromWideChar(reinterpret_cast<const wchar_t*>(address), length);
}

PyObject* read_items(const CData& data, Py_ssize_t maximum) {
    if (!data.c_address) return fail(PyExc_RuntimeError, "cannot use string() on %R", &data);
    maximum = maximum < 0 ? known_length(data) : std::min(maximum, known_length(data));
    if (data.c_type->item().is_byte()) return read_bytes(data.c_address, maximum);
    if (data.c_type->item().is_wide_char()) return read_wide(data.c_address, maximum);
    return fail_on_non_string(data);
}

}  // namespace

PyObject* read_string(PyObject*, PyObject* arguments) {
    CData* data = nullptr;
    Py_ssize_t maximum = -1;
    if (!PyArg_ParseTuple(arguments, "O!|n:string", &CData_Type, &data, &maximum)) return nullptr;

    CTypeDescr& type = *data->c_type;
    if (type.is(CTF_INDEXABLE) && type.item().is(CTF_INTEGRAL)) return read_items(*data, maximum);
    if (type.is(CTF_ENUM)) return convert_cdata_to_enum_string(type, data->c_address, false);
    if (type.is_byte() && !type.is(CTF_BOOL)) return PyBytes_FromStringAndSize(data->c_address, 1);
    if (type.is_wide_char()) return convert_to_object(data->c_address, type);
    return fail_on_non_string(*data);
}

}  // namespace backend
