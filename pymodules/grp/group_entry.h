// grp.struct_group: a record of the group database as a Python object.
#pragma once

#include "pyapi/python.h"
#include "pymodules/grp/group_record.h"

#include <optional>

namespace groups {

// Borrowed; made at the first call. Null with an exception set if that fails.
PyTypeObject* struct_group_type();

// Takes a copy, since making objects can run code that reuses the C library's record.
PyObject* make_group_entry(const GroupRecord& record);

// The largest gid_t means "no group" to the system, and is -1 in Python.
PyObject* gid_to_object(gid_t gid);

// Takes whatever int() takes. Nothing, with an exception set, if that is no gid.
std::optional<gid_t> gid_from_object(PyObject* object);

}  // namespace groups
