// What every binding module has: its initialiser, its set-up method and the state that the two fill.
#pragma once

#include "backend/api_table.h"
#include "pyapi/python.h"

namespace bindings {

// This module's copy of the backend's table. It does not change after import.
extern backend::CApiTable _tundrel_api_table;

// What set-up was given as the list of descriptors, or null. A strong reference, but not an owner: its
// destructor would run after the interpreter has gone.
extern PyObject* _tundrel_type_list;

// Creates the module and takes the backend's table. `methods` ends with an empty row and is never freed.
PyObject* create_module(const char* name, PyMethodDef* methods);

[[gnu::cold]] void refuse_missing_type(int index);

// A borrowed item of the type list. Null with RuntimeError if set-up has given no such item.
inline PyObject* listed_type(int index) {
    PyObject* list = _tundrel_type_list;
    if (list && PyList_Check(list) && index < Py_SIZE(list)) return PyList_GET_ITEM(list, index);
    refuse_missing_type(index);
    return nullptr;
}

// Sets the module's constants on the library object. Returns 0, or -1 with an exception set.
using ConstantSetup = int (*)(PyObject* library);

PyObject* set_up(PyObject* arguments, ConstantSetup set_constants);

// The method through which the package layer hands over the type list, its error class and library object.
template <ConstantSetup SetConstants = nullptr>
constexpr PyMethodDef setup_method() {
    constexpr PyCFunction method = [](PyObject*, PyObject* arguments) {
        return set_up(arguments, SetConstants);
    };
    return {"_tundrel_setup", method, METH_VARARGS, nullptr};
}

}  // namespace bindings
