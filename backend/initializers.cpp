#include "backend/initializers.h"

#include "backend/field.h"
#include "backend/memory.h"
#include "backend/recursion_guard.h"
#include "backend/scalars.h"
#include "backend/type_constructors.h"

#include <algorithm>

namespace backend {
namespace {

// Converting an element can run Python code that changes the list. Hence the reference to the element, and
// no more visits than the list had elements at the start.
bool for_each_element(PyObject* sequence, auto visit) {
    const RecursionGuard guard{" while converting an initializer"};
    if (!guard) return false;
    const Py_ssize_t count = PySequence_Fast_GET_SIZE(sequence);
    for (Py_ssize_t i = 0; i < std::min(count, PySequence_Fast_GET_SIZE(sequence)); ++i) {
        const auto element = py::Ref::share(PySequence_Fast_GET_ITEM(sequence, i));
        if (!visit(element.get())) return false;
    }
    return true;
}

Failure fail_on_excess(PyObject* exception, const CTypeDescr& type, PyObject* sequence) {
    return fail(exception, "too many initializers for '%s' (got %zd)", type.ct_name,
                PySequence_Fast_GET_SIZE(sequence));
}

// How many items an array has room for: its length, if it has one, within the limit.
Py_ssize_t capacity_of(const char* address, const CTypeDescr& type, Limit limit) {
    const Py_ssize_t length = type.ct_count_or_align >= 0 ? type.ct_count_or_align : PY_SSIZE_T_MAX;
    if (type.item().ct_size <= 0) return length;
    return std::min(length, room_before(limit, address) / type.item().ct_size);
}

bool fill_from_elements(char* address, const CTypeDescr& type, PyObject* sequence, Py_ssize_t capacity,
                        Limit limit) {
    if (PySequence_Fast_GET_SIZE(sequence) > capacity) {
        return fail_on_excess(PyExc_IndexError, type, sequence);
    }
    return for_each_element(sequence, [&](PyObject* element) {
        char* item = std::exchange(address, advance(address, type.item().ct_size));
        return convert_from_object(item, type.item(), element, item_limit(item, type.item(), limit));
    });
}

Failure fail_on_long_string(const char* kind, const CTypeDescr& type, Py_ssize_t length) {
    return fail(PyExc_IndexError, "initializer %s is too long for '%s' (got %zd characters)", kind,
                type.ct_name, length);
}

// As in C, a string that fills the array exactly goes without its terminator.
bool fill_from_bytes(char* address, const CTypeDescr& type, PyObject* bytes, Py_ssize_t capacity) {
    if (!PyBytes_Check(bytes)) return raise_initializer_type_error(bytes, type, "bytes or list or tuple");
    const Py_ssize_t length = PyBytes_GET_SIZE(bytes);
    if (length > capacity) return fail_on_long_string("bytes", type, length);
    std::copy_n(PyBytes_AS_STRING(bytes), std::min(length + 1, capacity), address);
    return true;
}

bool fill_from_str(char* address, const CTypeDescr& type, PyObject* text, Py_ssize_t capacity) {
    if (!PyUnicode_Check(text)) return raise_initializer_type_error(text, type, "unicode or list or tuple");
    const Py_ssize_t length = _my_PyUnicode_SizeAsWideChar(text);
    if (length > capacity) return fail_on_long_string("unicode", type, length);
    _my_PyUnicode_AsWideChar(text, address, std::min(length + 1, capacity));
    return true;
}

bool check_union_initializer(const CTypeDescr& type, PyObject* object) {
    const Py_ssize_t count = PyObject_Size(object);
    if (count <= 1) return count >= 0;
    return fail(PyExc_ValueError,
                "initializer for '%s': %zd items given, but only one supported (use a dict if needed)",
                type.ct_name, count);
}

bool for_each_named_field(const CTypeDescr& type, PyObject* dict, auto visit) {
    const RecursionGuard guard{" while converting an initializer"};
    if (!guard) return false;
    PyObject* borrowed_name = nullptr;
    PyObject* borrowed_value = nullptr;
    for (Py_ssize_t position = 0; PyDict_Next(dict, &position, &borrowed_name, &borrowed_value);) {
        const auto name = py::Ref::share(borrowed_name);
        const auto value = py::Ref::share(borrowed_value);
        const CField* field = expect_field(type, name.get());
        if (!field || !visit(*field, value.get())) return false;
    }
    return true;
}

// Calls visit(field, value) for each field that the initializer mentions.
bool for_each_initialized_field(const CTypeDescr& type, PyObject* object, const char* expected, auto visit) {
    if (type.is(CTF_UNION) && !check_union_initializer(type, object)) return false;
    if (PyDict_Check(object)) return for_each_named_field(type, object, visit);
    if (!is_list_or_tuple(object)) return raise_initializer_type_error(object, type, expected);

    const CField* next = type.ct_native.first_field;
    return for_each_element(object, [&](PyObject* value) -> bool {
        if (!next) return fail_on_excess(PyExc_ValueError, type, object);
        return visit(*std::exchange(next, next->next_field), value);
    });
}

bool convert_vfield_from_object(char* record, const CField& field, PyObject* value, Limit limit) {
    const bool is_bare_length = field.cf_type->is_unsized_array() && !initializer_length(value);
    return is_bare_length ? length_from_object(value).has_value()
                          : set_field_from_object(record, field, value, limit);
}

}  // namespace

std::optional<Py_ssize_t> initializer_length(PyObject* object) {
    if (is_list_or_tuple(object)) return PySequence_Fast_GET_SIZE(object);
    if (PyBytes_Check(object)) return PyBytes_GET_SIZE(object) + 1;
    if (PyUnicode_Check(object)) return _my_PyUnicode_SizeAsWideChar(object) + 1;
    return std::nullopt;
}

std::optional<Py_ssize_t> array_length_from_initializer(PyObject* object) {
    const auto length = initializer_length(object);
    return length ? length : length_from_object(object);
}

std::optional<Py_ssize_t> struct_size_for_initializer(const CTypeDescr& type, PyObject* object) {
    Py_ssize_t size = type.ct_size;
    const auto make_room = [&size](const CField& field, PyObject* value) {
        if (!field.cf_type->is_unsized_array()) return true;
        const auto length = array_length_from_initializer(value);
        if (!length) return false;
        const auto end = array_size(*length, field.cf_type->item().ct_size, field.cf_offset);
        if (end) size = std::max(size, *end);
        return end.has_value();
    };
    if (!for_each_initialized_field(type, object, "list or tuple or dict", make_room)) return std::nullopt;
    return size;
}

bool fill_array_from_object(char* address, const CTypeDescr& type, PyObject* object, Limit limit) {
    const Py_ssize_t capacity = capacity_of(address, type, limit);
    if (is_list_or_tuple(object)) return fill_from_elements(address, type, object, capacity, limit);
    if (type.item().is_wide_char()) return fill_from_str(address, type, object, capacity);
    if (type.item().is_byte()) return fill_from_bytes(address, type, object, capacity);
    return raise_initializer_type_error(object, type, "list or tuple");
}

bool fill_struct_from_object(char* address, const CTypeDescr& type, PyObject* object, Limit limit) {
    const auto fill = [=](const CField& field, PyObject* value) {
        return convert_vfield_from_object(address, field, value, limit);
    };
    return for_each_initialized_field(type, object, "list or tuple or dict or struct-cdata", fill);
}

}  // namespace backend
