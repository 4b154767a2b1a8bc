// Indexing and slicing of pointers and arrays.
#include "backend/cdata_slots.h"
#include "backend/memory.h"
#include "backend/python_support.h"
#include "backend/type_constructors.h"
#include "pyapi/method.h"

#include <algorithm>
#include <cstring>

namespace backend {
namespace {

Failure fail_on_unindexable(const CData& data) {
    return fail(PyExc_TypeError, "cdata of type '%s' cannot be indexed", data.type_name());
}

Failure fail_on_negative_index() {
    return fail(PyExc_IndexError, "negative index not supported");
}

Failure fail_on_deletion() {
    return fail(PyExc_TypeError, "'del x[n]' not supported for cdata objects");
}

bool check_index(const CData& data, Py_ssize_t index) {
    if (data.c_type->is(CTF_POINTER)) {
        // Where the items have no length, only the place of the first is known.
        const bool has_one_item = is_owning(&data.header) || data.c_type->item().is_unsized_array();
        if (index == 0 || !has_one_item) return true;
        return fail(PyExc_IndexError, "cdata '%s' can only be indexed by 0", data.type_name());
    }
    if (!data.c_type->is(CTF_ARRAY)) return fail_on_unindexable(data);
    if (index < 0) return fail_on_negative_index();
    if (index < data.array_length()) return true;
    return fail(PyExc_IndexError, "index too large for cdata '%s' (expected %zd < %zd)", data.type_name(),
                index, data.array_length());
}

// The address may itself be null, so only the result tells of a failure.
bool cdata_item_pointer(const CData& data, PyObject* key, char*& address) {
    const auto index = checked(PyNumber_AsSsize_t(key, PyExc_IndexError));
    if (!index || !check_index(data, *index) || !expect_address(data)) return false;
    address = advance(data.c_address, *index, data.c_type->item().ct_size);
    return true;
}

struct Slice {
    CTypeDescr& pointer_type;
    char* address;
    Py_ssize_t count;
    Limit limit;  // that of the cdata it is cut from

    CTypeDescr& item() const { return pointer_type.item(); }
    Py_ssize_t size() const { return count * item().ct_size; }
};

std::optional<Py_ssize_t> slice_bound(PyObject* bound, const char* name) {
    if (bound == Py_None) return fail(PyExc_IndexError, "slice %s must be specified", name);
    return checked(PyLong_AsSsize_t(bound));
}

bool check_slice(const CData& data, Py_ssize_t start, Py_ssize_t stop) {
    if (start > stop) return fail(PyExc_IndexError, "slice start > stop");
    if (data.c_type->is(CTF_POINTER)) return true;
    if (!data.c_type->is(CTF_ARRAY)) return fail_on_unindexable(data);
    if (start < 0) return fail_on_negative_index();
    if (stop <= data.array_length()) return true;
    return fail(PyExc_IndexError, "index too large (expected %zd <= %zd)", stop, data.array_length());
}

std::optional<Slice> parse_slice_bounds(const CData& data, PyObject* key) {
    const auto& slice = *reinterpret_cast<PySliceObject*>(key);
    const auto start = slice_bound(slice.start, "start");
    if (!start) return std::nullopt;
    const auto stop = slice_bound(slice.stop, "stop");
    if (!stop) return std::nullopt;
    if (slice.step != Py_None) return fail(PyExc_IndexError, "slice with step not supported");
    if (!check_slice(data, *start, *stop) || !expect_address(data)) return std::nullopt;

    // A slice is an array, whose length and size everything else takes for granted.
    const Py_ssize_t item_size = data.c_type->item().ct_size;
    const auto count = array_size(*start, -1, *stop);
    if (!count || !array_size(*count, item_size)) return std::nullopt;
    return Slice{data.c_type->decayed(), advance(data.c_address, *start, item_size), *count, data.c_limit};
}

PyObject* slice_cdata(const CData& data, PyObject* key) {
    const auto slice = parse_slice_bounds(data, key);
    if (!slice) return nullptr;
    PyObject*& slice_type = slice->pointer_type.ct_aux;
    if (!slice_type) {
        CTypeRef built = build_array_ctype(slice->pointer_type, Py_None);
        if (!built) return nullptr;
        Py_XSETREF(slice_type, to_python(std::move(built)));
    }
    return new_pointing_cdata(slice->address, *as_ctype(slice_type), data.c_limit, slice->count);
}

bool fill_slice_from_array(const Slice& slice, const CData& array) {
    if (!expect_address(array)) return false;
    std::memmove(slice.address, array.c_address, static_cast<std::size_t>(array.size()));
    return true;
}

bool fill_slice_from_bytes(const Slice& slice, PyObject* bytes) {
    if (PyBytes_GET_SIZE(bytes) != slice.count) {
        return fail(PyExc_ValueError, "need a string of length %zd, got %zd", slice.count,
                    PyBytes_GET_SIZE(bytes));
    }
    std::copy_n(PyBytes_AS_STRING(bytes), slice.count, slice.address);
    return true;
}

bool fill_slice_from_iterable(const Slice& slice, PyObject* iterable) {
    const py::Ref iterator{PyObject_GetIter(iterable)};
    if (!iterator) return false;
    const Py_ssize_t item_size = slice.item().ct_size;
    for (Py_ssize_t i = 0; i < slice.count; ++i) {
        const py::Ref value{PyIter_Next(iterator.get())};
        if (!value && PyErr_Occurred()) return false;
        if (!value) return fail(PyExc_ValueError, "need %zd values to unpack, got %zd", slice.count, i);
        char* address = advance(slice.address, i, item_size);
        if (!convert_from_object(address, slice.item(), value.get(),
                                 item_limit(address, slice.item(), slice.limit))) {
            return false;
        }
    }
    if (py::Ref{PyIter_Next(iterator.get())}) {
        return fail(PyExc_ValueError, "got more than %zd values to unpack", slice.count);
    }
    return !PyErr_Occurred();
}

bool assign_slice(const CData& data, PyObject* key, PyObject* value) {
    if (!value) return fail_on_deletion();
    const auto slice = parse_slice_bounds(data, key);
    // Every way of filling a slice fills all of it, so all of it must lie before the limit.
    if (!slice || !check_room(slice->address, slice->size(), slice->limit, "slice of", data.type_name())) {
        return false;
    }
    const CData* array = as_cdata(value, CTF_ARRAY);
    if (array && &array->c_type->item() == &slice->item() && array->array_length() == slice->count) {
        return fill_slice_from_array(*slice, *array);
    }
    if (PyBytes_Check(value) && slice->item().is_narrow_char()) return fill_slice_from_bytes(*slice, value);
    return fill_slice_from_iterable(*slice, value);
}

Py_ssize_t cdata_length(const CData& data) {
    if (data.c_type->is(CTF_ARRAY)) return data.array_length();
    PyErr_Format(PyExc_TypeError, "cdata of type '%s' has no len()", data.type_name());
    return -1;
}

PyObject* cdata_subscript(const CData& data, PyObject* key) {
    if (PySlice_Check(key)) return slice_cdata(data, key);
    char* address = nullptr;
    if (!cdata_item_pointer(data, key, address)) return nullptr;
    return convert_to_object(address, data.c_type->item(), data.c_limit);
}

// The item of an owning pointer to a struct is the object that has the memory, so that it keeps it alive.
PyObject* owning_cdata_subscript(const CDataOwn& data, PyObject* key) {
    if (!data.c_owned_struct || PySlice_Check(key)) return cdata_subscript(data, key);
    char* address = nullptr;
    return cdata_item_pointer(data, key, address) ? py::object(retain(*data.c_owned_struct)) : nullptr;
}

bool cdata_assign_subscript(const CData& data, PyObject* key, PyObject* value) {
    if (PySlice_Check(key)) return assign_slice(data, key, value);
    char* address = nullptr;
    if (!cdata_item_pointer(data, key, address)) return false;
    if (!value) return fail_on_deletion();
    return convert_from_object(address, data.c_type->item(), value, data.c_limit);
}

}  // namespace

PyMappingMethods cdata_mapping_methods = {
    slot<cdata_length>,
    py::guarded<slot<cdata_subscript>>,
    slot<cdata_assign_subscript>,
};

PyMappingMethods owning_cdata_mapping_methods = {
    slot<cdata_length>,
    py::guarded<slot<owning_cdata_subscript>>,
    slot<cdata_assign_subscript>,
};

}  // namespace backend
