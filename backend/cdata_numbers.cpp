// A cdata as a number: pointer arithmetic, comparison, int() and float().
#include "backend/cdata_slots.h"
#include "backend/memory.h"
#include "backend/python_support.h"
#include "backend/raw_data.h"

namespace backend {
namespace {

// A void * moves by bytes.
Py_ssize_t step_of(const CTypeDescr& pointer) {
    return pointer.is(CTF_VOID_PTR) ? 1 : pointer.item().ct_size;
}

PyObject* _cdata_add_or_sub(const CData& data, PyObject* number, Py_ssize_t sign) {
    const auto count = checked(PyNumber_AsSsize_t(number, PyExc_OverflowError));
    if (!count) return nullptr;
    CTypeDescr& pointer = data.c_type->decayed();
    if (!pointer.is(CTF_POINTER)) {
        return fail(PyExc_TypeError, "cannot add a cdata '%s' and a number", data.type_name());
    }
    const Py_ssize_t step = step_of(pointer);
    if (step < 0) {
        return fail(PyExc_TypeError, "ctype '%s' points to items of unknown size", data.type_name());
    }
    return new_pointing_cdata(advance(data.c_address, *count, sign * step), pointer, data.c_limit);
}

PyObject* pointer_difference(const CData& left, const CData& right) {
    const CTypeDescr& pointer = right.c_type->decayed();
    if (left.c_type != &pointer || !pointer.is(CTF_POINTER) || step_of(pointer) <= 0) {
        return fail(PyExc_TypeError, "cannot subtract cdata '%s' and cdata '%s'", left.type_name(),
                    pointer.ct_name);
    }
    const auto bytes =
        static_cast<Py_ssize_t>(address_value(left.c_address) - address_value(right.c_address));
    return PyLong_FromSsize_t(bytes / step_of(pointer));
}

PyObject* cdata_add(PyObject* left, PyObject* right) {
    if (const CData* data = as_cdata(left)) return _cdata_add_or_sub(*data, right, +1);
    const CData* data = as_cdata(right);
    assert(data);
    return _cdata_add_or_sub(*data, left, +1);
}

PyObject* cdata_subtract(PyObject* left, PyObject* right) {
    const CData* data = as_cdata(left);
    if (!data) Py_RETURN_NOTIMPLEMENTED;
    const CData* other = as_cdata(right);
    return other ? pointer_difference(*data, *other) : _cdata_add_or_sub(*data, right, -1);
}

int cdata_truth(const CData& data) {
    return data.c_address != nullptr;
}

double floating_value(const CData& data) {
    if (data.c_type->is(CTF_LONG_DOUBLE)) return static_cast<double>(load<long double>(data.c_address));
    return read_raw_float_data(data.c_address, data.c_type->ct_size);
}

PyObject* cdata_int(const CData& data) {
    CTypeDescr& type = *data.c_type;
    if (type.is(CTF_INTEGER)) return convert_to_object(data.c_address, type);
    if (type.is_narrow_char()) return PyLong_FromLong(load<unsigned char>(data.c_address));
    if (type.is_wide_char()) return PyLong_FromLong(load<wchar_t>(data.c_address));
    if (type.is(CTF_FLOAT)) return PyLong_FromDouble(floating_value(data));
    return fail(PyExc_TypeError, "int() not supported on cdata '%s'", type.ct_name);
}

PyObject* cdata_float(const CData& data) {
    if (data.c_type->is(CTF_FLOAT)) return PyFloat_FromDouble(floating_value(data));
    return fail(PyExc_TypeError, "float() not supported on cdata '%s'", data.type_name());
}

}  // namespace

PyNumberMethods cdata_number_methods = [] {
    PyNumberMethods methods{};
    methods.nb_add = cdata_add;
    methods.nb_subtract = cdata_subtract;
    methods.nb_bool = slot<cdata_truth>;
    methods.nb_int = slot<cdata_int>;
    methods.nb_float = slot<cdata_float>;
    return methods;
}();

// Compares addresses, also those of primitive values.
PyObject* cdata_richcompare(const CData& left, PyObject* other, int operation) {
    const CData* right = as_cdata(other);
    if (!right) Py_RETURN_NOTIMPLEMENTED;
    const bool orders = operation != Py_EQ && operation != Py_NE;
    if (orders && (left.c_type->is(CTF_PRIMITIVE) || right->c_type->is(CTF_PRIMITIVE))) {
        return fail(PyExc_TypeError, "cannot do comparison on a primitive cdata");
    }
    Py_RETURN_RICHCOMPARE(address_value(left.c_address), address_value(right->c_address), operation);
}

Py_hash_t cdata_hash(const CData& data) {
    return _Py_HashPointer(data.c_address);
}

}  // namespace backend
