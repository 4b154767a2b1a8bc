// The helpers of pyapi that nearly every function here uses, under their short names.
#pragma once

#include "pyapi/failure.h"
#include "pyapi/static_type.h"

namespace backend {

using py::checked;
using py::fail;
using py::fail_for_memory;
using py::fail_on_key;
using py::Failure;
using py::fatal_error;
using py::new_instance;
using py::retain;
using py::slot;
using py::static_type;
using py::to_python;

}  // namespace backend
