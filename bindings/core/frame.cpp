// The initialiser and the set-up of a binding module. Each module links its own copy of this state.
#include "bindings/core/frame.h"

#include "pyapi/module.h"
#include "pyapi/ref.h"

namespace bindings {

// Import and set-up fill this state in two steps. create_module makes the module and copies the
// backend's function table; later set_up stores the type list and the error class and has the
// constants published. Conversions that need a descriptor fail with RuntimeError until set-up has
// run.
backend::CApiTable _tundrel_api_table;
PyObject* _tundrel_type_list = nullptr;

namespace {

// Kept alive for the package layer; the module never raises it.
PyObject* _tundrel_error_class = nullptr;

bool import_api_table() {
    const py::Ref module{PyImport_ImportModule(backend::module_name)};
    if (!module) return false;
    const py::Ref capsule{PyObject_GetAttrString(module.get(), backend::api_attribute_name)};
    if (!capsule) return false;
    if (!PyCapsule_CheckExact(capsule.get())) {
        PyErr_SetNone(PyExc_ImportError);
        return false;
    }
    const void* table = PyCapsule_GetPointer(capsule.get(), backend::api_capsule_name);
    if (!table) return false;
    // Copied by value, so later calls need neither the capsule nor the module reference, both
    // dropped on return.
    _tundrel_api_table = *static_cast<const backend::CApiTable*>(table);
    return true;
}

}  // namespace

PyObject* create_module(const char* name, PyMethodDef* methods) {
    static PyModuleDef definition;
    // The module object keeps pointing to its definition, hence the static storage.
    definition = py::module_definition(name, methods);
    py::Ref module{PyModule_Create(&definition)};
    return module && import_api_table() ? module.release() : nullptr;
}

void refuse_missing_type(int index) {
    if (_tundrel_type_list) {
        PyErr_Format(PyExc_RuntimeError, "the type list is not a list with an item %d", index);
    } else {
        PyErr_SetString(PyExc_RuntimeError, "_tundrel_setup has not been called");
    }
}

PyObject* set_up(PyObject* arguments, ConstantSetup set_constants) {
    const bool was_set_up = _tundrel_type_list != nullptr;
    PyObject* types = nullptr;
    PyObject* error_class = nullptr;
    PyObject* library = nullptr;
    if (!PyArg_ParseTuple(arguments, "OOO", &types, &error_class, &library)) return nullptr;

    // Stores the new reference before dropping the old one, whose release may run Python code. A
    // failure in the constants below does not undo this, so the next call then returns True.
    Py_XSETREF(_tundrel_type_list, Py_NewRef(types));
    Py_XSETREF(_tundrel_error_class, Py_NewRef(error_class));
    if (set_constants && set_constants(library) < 0) return nullptr;
    return PyBool_FromLong(was_set_up);
}

}  // namespace bindings
