// A Python callable as a C function pointer.
#pragma once

#include "backend/ctype.h"

namespace backend {

// A view of the tuple that a callback's closure has for its user data.
struct CallbackInfo {
    PyObject* infotuple;

    CTypeDescr& type() const { return *reinterpret_cast<CTypeDescr*>(PyTuple_GET_ITEM(infotuple, 0)); }
    PyObject* callable() const { return PyTuple_GET_ITEM(infotuple, 1); }

    // The bytes that C receives when the callable fails.
    PyObject* py_rawerr() const { return PyTuple_GET_ITEM(infotuple, 2); }
};

}  // namespace backend
