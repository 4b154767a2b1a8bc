// An open shared library, whose functions and variables are looked up by name.
#pragma once

#include "pyapi/python.h"

namespace backend {

extern PyTypeObject Library_Type;

}  // namespace backend
