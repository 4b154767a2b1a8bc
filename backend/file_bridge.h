// Lets a Python file object stand in for a FILE *.
#pragma once

#include "backend/ctype.h"

#include <cstdio>

namespace backend {

// Looks up the base class of Python's files. Comes before the other two.
[[nodiscard]] bool init_file_bridge();

// Whether the type is FILE * and the object a Python file.
bool is_file_for(const CTypeDescr& type, PyObject* object);

// Flushes the file and returns an unbuffered stream that lives as long as the object; null on failure.
std::FILE* python_file_as_FILE(PyObject* file);

}  // namespace backend
