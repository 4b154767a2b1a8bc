// _multiprocessing: the synchronisation primitive of process-based parallelism.
#include "pyapi/module.h"

#include <climits>

#include "pyapi/ref.h"
#include "pymodules/multiprocessing/exports.h"

namespace mp {
namespace {

bool fetch_exception_class() {
    const py::Ref package{PyImport_ImportModule("multiprocessing")};
    if (!package) return false;
    BufferTooShort = PyObject_GetAttrString(package.get(), "BufferTooShort");
    return BufferTooShort != nullptr;
}

bool add_sem_lock_type(PyObject* module) {
    if (PyType_Ready(&SemLockType) < 0) return false;
    const py::Ref limit{PyLong_FromLong(SEM_VALUE_MAX)};
    if (!limit || PyDict_SetItemString(SemLockType.tp_dict, "SEM_VALUE_MAX", limit.get()) < 0) return false;
    PyType_Modified(&SemLockType);
    return PyModule_AddType(module, &SemLockType) == 0;
}

bool add_flags(PyObject* module) {
    const py::Ref flags{Py_BuildValue("{sisi}", "HAVE_SEM_OPEN", 1, "HAVE_SEM_TIMEDWAIT", 1)};
    return flags && PyModule_AddObjectRef(module, "flags", flags.get()) == 0;
}

PyModuleDef definition = py::module_definition("_multiprocessing", nullptr);

}  // namespace
}  // namespace mp

PyMODINIT_FUNC PyInit__multiprocessing() {
    py::Ref module{PyModule_Create(&mp::definition)};
    const bool complete = module && mp::fetch_exception_class() && mp::add_sem_lock_type(module.get()) &&
                          mp::add_flags(module.get());
    return complete ? module.release() : nullptr;
}
