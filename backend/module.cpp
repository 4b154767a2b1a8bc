// The module _tundrel_backend: its functions, types and constants.
#include "pyapi/module.h"
#include "backend/api_slots.h"
#include "backend/buffer.h"
#include "backend/cdata_slots.h"
#include "backend/field.h"
#include "backend/file_bridge.h"
#include "backend/library.h"
#include "backend/module_functions.h"
#include "pyapi/method.h"

#include <dlfcn.h>

#include <algorithm>
#include <string_view>

namespace backend {
namespace {

PyObject* get_types(PyObject*, PyObject*) {
    return PyTuple_Pack(2, &CData_Type, &CTypeDescr_Type);
}

PyMethodDef functions[] = {
    py::method<load_library>("load_library", METH_VARARGS),
    py::method<new_primitive_type>("new_primitive_type", METH_VARARGS),
    py::method<new_pointer_type>("new_pointer_type", METH_VARARGS),
    py::method<new_array_type>("new_array_type", METH_VARARGS),
    py::method<new_void_type>("new_void_type", METH_NOARGS),
    py::method<new_struct_type>("new_struct_type", METH_VARARGS),
    py::method<new_union_type>("new_union_type", METH_VARARGS),
    py::method<complete_struct_or_union>("complete_struct_or_union", METH_VARARGS),
    py::method<new_function_type>("new_function_type", METH_VARARGS),
    py::method<new_enum_type>("new_enum_type", METH_VARARGS),
    py::method<newp>("newp", METH_VARARGS),
    py::method<cast>("cast", METH_VARARGS),
    py::method<callback>("callback", METH_VARARGS),
    py::method<align_of>("alignof", METH_O),
    py::method<size_of>("sizeof", METH_O),
    py::method<type_of>("typeof", METH_O),
    py::method<typeoffsetof>("typeoffsetof", METH_VARARGS),
    py::method<rawaddressof>("rawaddressof", METH_VARARGS),
    py::method<getcname>("getcname", METH_VARARGS),
    py::method<read_string>("string", METH_VARARGS),
    py::method<new_buffer>("buffer", METH_VARARGS),
    py::method<get_errno>("get_errno", METH_NOARGS),
    py::method<set_errno>("set_errno", METH_VARARGS),
    py::method<newp_handle>("newp_handle", METH_VARARGS),
    py::method<from_handle>("from_handle", METH_O),
    py::method<from_buffer>("from_buffer", METH_VARARGS),
    py::method<get_types>("_get_types", METH_NOARGS),
    py::method<test_function>("_testfunc", METH_VARARGS),
    py::method<test_buffer>("_testbuff", METH_VARARGS),
    {},
};

PyModuleDef definition = py::module_definition(module_name, functions);

constexpr PyTypeObject* types[] = {
    &Library_Type,     &CTypeDescr_Type,    &CField_Type,    &CData_Type,
    &CDataOwning_Type, &CDataOwningGC_Type, &CDataIter_Type, &Buffer_Type,
};

struct Constant {
    const char* name;
    long value;
};

constexpr Constant constants[] = {
    {"FFI_DEFAULT_ABI", FFI_DEFAULT_ABI},
    {"FFI_CDECL", FFI_DEFAULT_ABI},
    {"RTLD_LAZY", RTLD_LAZY},
    {"RTLD_NOW", RTLD_NOW},
    {"RTLD_GLOBAL", RTLD_GLOBAL},
    {"RTLD_LOCAL", RTLD_LOCAL},
    {"RTLD_NODELETE", RTLD_NODELETE},
    {"RTLD_NOLOAD", RTLD_NOLOAD},
    {"RTLD_DEEPBIND", RTLD_DEEPBIND},
};

// Object layouts differ between minor versions of the interpreter.
bool check_interpreter() {
    constexpr std::string_view compiled_for =
        Py_STRINGIFY(PY_MAJOR_VERSION) "." Py_STRINGIFY(PY_MINOR_VERSION);
    PyObject* version = PySys_GetObject("version");
    const char* text = version && PyUnicode_Check(version) ? PyUnicode_AsUTF8(version) : nullptr;
    if (text && std::string_view{text}.starts_with(compiled_for) && !Py_ISDIGIT(text[compiled_for.size()])) {
        return true;
    }
    return fail(PyExc_ImportError, "this module was compiled for Python %d.%d", PY_MAJOR_VERSION,
                PY_MINOR_VERSION);
}

bool set_cdata_attribute(const char* name, const char* text) {
    const py::Ref value{PyUnicode_FromString(text)};
    return value && PyDict_SetItemString(CData_Type.tp_dict, name, value.get()) == 0;
}

// With a module and a name, a function cdata can be wrapped like any Python function.
bool ready_types() {
    return std::ranges::all_of(types, [](PyTypeObject* type) { return PyType_Ready(type) == 0; }) &&
           set_cdata_attribute("__module__", module_name) && set_cdata_attribute("__name__", "<cdata>");
}

bool add_attributes(PyObject* module) {
    const py::Ref capsule{PyCapsule_New(const_cast<CApiTable*>(&c_api_table), api_capsule_name, nullptr)};
    const auto add_constant = [module](const Constant& constant) {
        return PyModule_AddIntConstant(module, constant.name, constant.value) == 0;
    };
    return capsule && PyModule_AddObjectRef(module, api_attribute_name, capsule.get()) == 0 &&
           PyModule_AddStringConstant(module, "__version__", "0.9.2") == 0 &&
           std::ranges::all_of(constants, add_constant);
}

PyObject* create_module() {
    if (!check_interpreter()) return nullptr;
    py::Ref module{PyModule_Create(&definition)};
    if (!module || !ready_types() || !add_attributes(module.get()) || !init_file_bridge()) return nullptr;
    return module.release();
}

}  // namespace
}  // namespace backend

PyMODINIT_FUNC PyInit__tundrel_backend() {
    return backend::create_module();
}
