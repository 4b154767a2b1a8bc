// Python's C API, configured alike for every module.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>
