// Turns a timeout into the time of day at which a wait ends.
#pragma once

#include "pyapi/python.h"

#include <ctime>
#include <optional>

namespace mp {

// `timeout` is a number of seconds; a negative one counts as 0. Nothing, with an exception set, on failure.
std::optional<timespec> deadline_after(PyObject* timeout);

}  // namespace mp
