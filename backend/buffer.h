// The memory that a cdata designates, as a mutable sequence of bytes with the buffer protocol.
#pragma once

#include "pyapi/python.h"

namespace backend {

extern PyTypeObject Buffer_Type;

}  // namespace backend
