// What every binding module has: its initialiser, its set-up method and the state that the two fill.
#pragma once

#include "backend/api_table.h"
#include "pyapi/python.h"

namespace bindings {

// This module's copy of the backend's table. It does not change after import.
extern backend::CApiTable _tundrel_api_table;

// Creates the module and takes the backend's table. `methods` ends with an empty row and is never freed.
PyObject* create_module(const char* name, PyMethodDef* methods);

// A borrowed item of the type list. Null with RuntimeError if set-up has given no such item.
PyObject* listed_type(int index);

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
