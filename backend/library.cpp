#include "backend/library.h"

#include "backend/cdata.h"
#include "backend/module_functions.h"
#include "backend/python_support.h"
#include "pyapi/method.h"

#include <dlfcn.h>

namespace backend {
namespace {

struct Library {
    PyObject header;
    void* handle;
    PyObject* name;  // bytes

    const char* name_text() const { return PyBytes_AS_STRING(name); }
};

// The loader has nothing to say of a symbol whose value is zero, or of a library that RTLD_NOLOAD misses.
const char* loader_error(const char* otherwise) {
    const char* text = dlerror();
    return text ? text : otherwise;
}

char* find_symbol(const Library& library, const char* kind, const char* name) {
    dlerror();
    if (void* address = dlsym(library.handle, name)) return static_cast<char*>(address);
    return fail(PyExc_KeyError, "%s '%s' not found in library '%s': %s", kind, name, library.name_text(),
                loader_error("its address is null"));
}

PyObject* load_function(Library* library, PyObject* arguments) {
    CTypeDescr* type = nullptr;
    const char* name = nullptr;
    if (!PyArg_ParseTuple(arguments, "O!s:load_function", &CTypeDescr_Type, &type, &name)) return nullptr;
    if (!type->is(CTF_FUNCTION_PTR | CTF_VOID_PTR)) {
        return fail(PyExc_TypeError, "function cdata expected, got '%s'", type->ct_name);
    }
    const char* address = find_symbol(*library, "function", name);
    return address ? new_pointing_cdata(address, *type) : nullptr;
}

PyObject* read_variable(Library* library, PyObject* arguments) {
    CTypeDescr* type = nullptr;
    const char* name = nullptr;
    if (!PyArg_ParseTuple(arguments, "O!s:read_variable", &CTypeDescr_Type, &type, &name)) return nullptr;
    const char* address = find_symbol(*library, "variable", name);
    return address ? convert_to_object(address, *type) : nullptr;
}

PyObject* write_variable(Library* library, PyObject* arguments) {
    CTypeDescr* type = nullptr;
    const char* name = nullptr;
    PyObject* value = nullptr;
    if (!PyArg_ParseTuple(arguments, "O!sO:write_variable", &CTypeDescr_Type, &type, &name, &value)) {
        return nullptr;
    }
    char* address = find_symbol(*library, "variable", name);
    if (!address || !convert_from_object(address, *type, value)) return nullptr;
    Py_RETURN_NONE;
}

PyMethodDef methods[] = {
    py::method<load_function>("load_function", METH_VARARGS),
    py::method<read_variable>("read_variable", METH_VARARGS),
    py::method<write_variable>("write_variable", METH_VARARGS),
    {},
};

PyObject* library_repr(const Library& library) {
    return PyUnicode_FromFormat("<clibrary '%s'>", library.name_text());
}

void library_dealloc(Library& library) {
    if (library.handle) dlclose(library.handle);
    Py_XDECREF(library.name);
    PyObject_Free(&library);
}

PyObject* encoded_name(PyObject* file) {
    if (file == Py_None) return PyBytes_FromString("<None>");
    PyObject* name = nullptr;
    return PyUnicode_FSConverter(file, &name) ? name : nullptr;
}

}  // namespace

PyTypeObject Library_Type = [] {
    PyTypeObject type = static_type<Library>("_tundrel_backend.Library");
    type.tp_dealloc = slot<library_dealloc>;
    type.tp_repr = slot<library_repr>;
    type.tp_methods = methods;
    return type;
}();

PyObject* load_library(PyObject*, PyObject* arguments) {
    PyObject* file = Py_None;
    int flags = 0;
    if (!PyArg_ParseTuple(arguments, "|Oi:load_library", &file, &flags)) return nullptr;
    if ((flags & (RTLD_LAZY | RTLD_NOW)) == 0) flags |= RTLD_NOW;

    auto library = new_instance<Library>(Library_Type);
    if (!library) return nullptr;
    library->name = encoded_name(file);
    if (!library->name) return nullptr;
    library->handle = dlopen(file == Py_None ? nullptr : library->name_text(), flags);
    if (!library->handle) {
        return fail(PyExc_OSError, "cannot load library %s: %s", library->name_text(),
                    loader_error("it is not loaded"));
    }
    return to_python(std::move(library));
}

}  // namespace backend
