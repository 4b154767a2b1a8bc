// The conversions that are the same for every pointer and enum type.
#include "bindings/core/kinds.h"

#include "pyapi/ref.h"

namespace bindings {

namespace {

// Converts between Python objects and C values through the backend's table, using the descriptor
// that listed_type finds at an index. A pointer argument is either resolved directly or, through
// this function, built in scratch memory that has to outlive the C call. A missing descriptor ends
// a conversion with the exception already set.
[[gnu::cold]] void* copy_initializer(PyObject* object, PyObject* type, Py_ssize_t size,
                                     py::Scratch& scratch) {
    // Converting an item runs Python code, which may take the descriptor out of the list.
    const auto held = py::Ref::share(type);
    void* storage = scratch.allocate(static_cast<std::size_t>(size));
    return storage && _tundrel_api_table.fill_array_from_object(storage, type, object) >= 0 ? storage
                                                                                            : nullptr;
}

}  // namespace

bool pointer_argument(PyObject* object, int index, void*& value, py::Scratch& scratch) {
    PyObject* type = listed_type(index);
    if (!type) return false;
    const Py_ssize_t size = _tundrel_api_table.prepare_pointer_argument(type, object, &value);
    // Zero means that the value is already set, negative that an exception is, and positive how
    // many bytes an initializer needs. A size of 16 thus leads to a 16-byte scratch block whose
    // address becomes the value.
    if (size <= 0) return size == 0;
    value = copy_initializer(object, type, size, scratch);
    return value != nullptr;
}

bool callback_argument(PyObject* object, int index, void*& value) {
    PyObject* type = listed_type(index);
    if (!type) return false;
    value = _tundrel_api_table.pointer_from_object(object, type);
    // A null function pointer is a valid result, so null counts as failure only with an exception
    // pending.
    return value || !PyErr_Occurred();
}

bool enum_argument(PyObject* object, int index, void* value) {
    // Holds the descriptor, since converting the object may run Python code that changes the list.
    const auto type = py::Ref::share(listed_type(index));
    return type && _tundrel_api_table.convert_from_object(value, type.get(), object) >= 0;
}

PyObject* pointer_result(const void* value, int index) {
    PyObject* type = listed_type(index);
    return type ? _tundrel_api_table.pointer_to_object(value, type) : nullptr;
}

PyObject* enum_result(const void* value, int index) {
    PyObject* type = listed_type(index);
    return type ? _tundrel_api_table.convert_to_object(value, type) : nullptr;
}

PyObject* refuse_null_pointer() {
    return PyErr_Format(PyExc_RuntimeError, "cannot read through a null pointer");
}

}  // namespace bindings
