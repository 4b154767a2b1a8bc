// The conversions that are the same for every pointer and enum type.
#include "bindings/core/kinds.h"

#include "pyapi/ref.h"

namespace bindings {

bool pointer_argument(PyObject* object, int index, void*& value, Scratch& scratch) {
    // Converting an item runs Python code, which may take the descriptor out of the list.
    const auto type = py::Ref::share(listed_type(index));
    if (!type) return false;
    const Py_ssize_t size = _tundrel_api_table.prepare_pointer_argument(type.get(), object, &value);
    if (size <= 0) return size == 0;
    value = scratch.allocate(static_cast<std::size_t>(size));
    return value && _tundrel_api_table.fill_array_from_object(value, type.get(), object) >= 0;
}

bool callback_argument(PyObject* object, int index, void*& value) {
    PyObject* type = listed_type(index);
    if (!type) return false;
    value = _tundrel_api_table.pointer_from_object(object, type);
    return value || !PyErr_Occurred();
}

bool enum_argument(PyObject* object, int index, void* value) {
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
