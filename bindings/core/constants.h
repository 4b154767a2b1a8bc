// The constants, texts and availability flags that set-up publishes.
#pragma once

#include "pyapi/python.h"

namespace bindings {

// Sets each as an attribute of `library`. Returns 0, or -1 at the first failure, undoing nothing.
int _tundrel_setup_constants(PyObject* library);

}  // namespace bindings
