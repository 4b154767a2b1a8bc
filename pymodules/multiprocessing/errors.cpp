// The exception classes and error codes that are shared with other native modules.
#include "pymodules/multiprocessing/exports.h"

PyObject* BufferTooShort = nullptr;
PyObject* ProcessError = nullptr;

PyObject* mp_SetError(PyObject* type, int code) {
    switch (code) {
        case MP_ERR_STANDARD:
        case MP_ERR_SOCKET: return PyErr_SetFromErrno(type ? type : PyExc_OSError);
        case MP_ERR_MEMORY: return PyErr_NoMemory();
        case MP_ERR_ALREADY_SET: return nullptr;
        default: return PyErr_Format(PyExc_RuntimeError, "unknown error number %d", code);
    }
}
