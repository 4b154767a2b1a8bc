// Declares a module.
#pragma once

#include "pyapi/python.h"

namespace py {

// The definition of a module that keeps its state in globals. `methods` ends with an empty row.
constexpr PyModuleDef module_definition(const char* name, PyMethodDef* methods, const char* doc = nullptr) {
    return {PyModuleDef_HEAD_INIT, name, doc, -1, methods, nullptr, nullptr, nullptr, nullptr};
}

}  // namespace py
