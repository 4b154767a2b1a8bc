// What _multiprocessing offers to other native modules.
#pragma once

#include "pyapi/python.h"

#pragma GCC visibility push(default)
extern "C" {

enum : int {
    MP_ERR_STANDARD = -1,
    MP_ERR_MEMORY = -1001,
    MP_ERR_SOCKET = -1002,
    MP_ERR_ALREADY_SET = -1003,
};

extern PyTypeObject SemLockType;

// multiprocessing.BufferTooShort, once the module is imported.
extern PyObject* BufferTooShort;

// Always null.
extern PyObject* ProcessError;

// Raises what the code stands for, and returns null. An error from errno has `type`, or else OSError.
PyObject* mp_SetError(PyObject* type, int code);
}
#pragma GCC visibility pop
