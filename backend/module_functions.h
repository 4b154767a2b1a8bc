// The functions of the module's method table, under the name of the file that defines them.
#pragma once

#include "pyapi/python.h"

namespace backend {

// Takes the module and its arguments as the method table's flags say: a tuple, one object, or null.
using ModuleFunction = PyObject*(PyObject* module, PyObject* arguments);

// primitives.cpp
ModuleFunction new_primitive_type;

// type_constructors.cpp
ModuleFunction new_pointer_type, new_array_type, new_void_type, new_struct_type, new_union_type,
    new_enum_type;

// structs.cpp
ModuleFunction complete_struct_or_union;

// function_types.cpp
ModuleFunction new_function_type;

// type_queries.cpp
ModuleFunction align_of, size_of, type_of, typeoffsetof, getcname;

// cast.cpp
ModuleFunction cast, rawaddressof;

// owning_cdata.cpp
ModuleFunction newp;

// keeping_cdata.cpp
ModuleFunction newp_handle, from_handle, from_buffer;

// strings.cpp
ModuleFunction read_string;

// buffer.cpp
ModuleFunction new_buffer;

// callback.cpp
ModuleFunction callback;

// saved_errno.cpp
ModuleFunction get_errno, set_errno;

// library.cpp
ModuleFunction load_library;

// test_hooks.cpp
ModuleFunction test_function, test_buffer;

}  // namespace backend
