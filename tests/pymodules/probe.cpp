// A module through which tests reach what only C can call, or only an unusual group database would bring.
#include "pyapi/method.h"
#include "pyapi/module.h"

#include <cerrno>

#include "pymodules/grp/group_entry.h"
#include "pymodules/multiprocessing/exports.h"

namespace probe {
namespace {

// Calls mp_SetError with errno at EACCES.
PyObject* set_error(PyObject* /*module*/, PyObject* arguments) {
    int code = 0;
    PyObject* type = nullptr;
    if (!PyArg_ParseTuple(arguments, "i|O", &code, &type)) return nullptr;
    if (code == MP_ERR_ALREADY_SET) PyErr_SetString(PyExc_KeyError, "pending");
    errno = EACCES;
    return mp_SetError(type, code);
}

PyObject* unusual_group(PyObject* /*module*/, PyObject* /*unused*/) {
    char name[] = "caf\xe9";
    char member[] = "ann";
    char* members[] = {member, name, nullptr};
    return groups::make_group_entry(groups::copy_of({name, nullptr, static_cast<gid_t>(-1), members}));
}

PyMethodDef functions[] = {
    py::method<set_error>("set_error", METH_VARARGS),
    py::method<unusual_group>("unusual_group", METH_NOARGS),
    {},
};

PyModuleDef definition = py::module_definition("probe", functions);

}  // namespace
}  // namespace probe

PyMODINIT_FUNC PyInit_probe() {
    return PyModule_Create(&probe::definition);
}
