#include "backend/saved_errno.h"

#include "backend/module_functions.h"

#include <cerrno>

namespace backend {
namespace {

// Every call comes here twice, and this model finds the variable without asking the loader.
[[gnu::tls_model("initial-exec")]] thread_local int saved_errno = 0;

}  // namespace

void restore_saved_errno() {
    errno = saved_errno;
}

void save_current_errno() {
    saved_errno = errno;
}

PyObject* get_errno(PyObject*, PyObject*) {
    errno = 0;
    return PyLong_FromLong(saved_errno);
}

PyObject* set_errno(PyObject*, PyObject* arguments) {
    int value = 0;
    if (!PyArg_ParseTuple(arguments, "i:set_errno", &value)) return nullptr;
    saved_errno = value;
    errno = 0;
    Py_RETURN_NONE;
}

}  // namespace backend
