// _fanload: three empty modules in one shared object, of which the interpreter loads the one it is asked for.
#include "pyapi/module.h"

PyMODINIT_FUNC PyInit__fanload() {
    static PyModuleDef definition = py::module_definition("_fanload", nullptr, "_fanload doc");
    return PyModule_Create(&definition);
}

PyMODINIT_FUNC PyInit__fanload_foo() {
    static PyModuleDef definition = py::module_definition("_fanload_foo", nullptr, "_fanload_foo doc");
    return PyModule_Create(&definition);
}

PyMODINIT_FUNC PyInit__fanload_bar() {
    static PyModuleDef definition = py::module_definition("_fanload_bar", nullptr, "_fanload_bar doc");
    return PyModule_Create(&definition);
}
