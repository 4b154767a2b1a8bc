// Builds the types of function pointers.
#include "backend/call_description.h"
#include "backend/ctype.h"
#include "backend/module_functions.h"
#include "backend/python_support.h"

namespace backend {
namespace {

bool check_result_type(const CTypeDescr& type) {
    if (type.is(CTF_ARRAY)) return fail(PyExc_TypeError, "invalid result type: '%s'", type.ct_name);
    if (type.is(CTF_OPAQUE) && !type.is(CTF_VOID)) {
        return fail(PyExc_TypeError, "result type '%s' is opaque", type.ct_name);
    }
    return true;
}

std::optional<std::vector<CTypeDescr*>> ctypes_in(PyObject* tuple) {
    std::vector<CTypeDescr*> types;
    for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(tuple); ++i) {
        types.push_back(as_ctype(PyTuple_GET_ITEM(tuple, i)));
        if (!types.back()) return fail(PyExc_TypeError, "expected a tuple of ctypes");
    }
    return types;
}

// The part of the name that goes into that of the result type.
std::string build_function_type_name(std::span<CTypeDescr* const> parameters, bool variadic) {
    std::string text = "(*)(";
    const char* separator = "";
    for (const CTypeDescr* parameter : parameters) {
        text.append(std::exchange(separator, ", ")).append(parameter->ct_name);
    }
    if (variadic) text.append(separator).append("...");
    return text + ')';
}

py::Ref signature_tuple(int abi, CTypeDescr& result, std::span<CTypeDescr* const> parameters) {
    py::Ref abi_number{PyLong_FromLong(abi)};
    if (!abi_number) return {};
    py::Ref tuple{PyTuple_New(2 + std::ssize(parameters))};
    if (!tuple) return {};
    PyObject** next = PySequence_Fast_ITEMS(tuple.get());
    *next++ = abi_number.release();
    *next++ = py::object(retain(result));
    for (CTypeDescr* parameter : parameters) *next++ = py::object(retain(parameter->decayed()));
    return tuple;
}

// A signature beyond libffi still makes a type, good for holding pointers. The error returns at a call.
bool describe_calls(CTypeDescr& type, int abi) {
    type.ct_native.call = fb_prepare_cif({type.arguments(), type.result(), abi, std::nullopt}).release();
    if (type.ct_native.call) return true;
    if (!PyErr_ExceptionMatches(PyExc_NotImplementedError)) return false;
    PyErr_Clear();
    return true;
}

}  // namespace

PyObject* new_function_type(PyObject*, PyObject* arguments) {
    PyObject* tuple = nullptr;
    CTypeDescr* result = nullptr;
    int ellipsis = 0;
    int abi = FFI_DEFAULT_ABI;
    if (!PyArg_ParseTuple(arguments, "O!O!|ii:new_function_type", &PyTuple_Type, &tuple, &CTypeDescr_Type,
                          &result, &ellipsis, &abi) ||
        !check_result_type(*result)) {
        return nullptr;
    }
    const auto parameters = ctypes_in(tuple);
    if (!parameters) return nullptr;
    py::Ref signature = signature_tuple(abi, *result, *parameters);
    if (!signature) return nullptr;

    CTypeRef type = new_declared_ctype(*result, build_function_type_name(*parameters, ellipsis != 0), 2,
                                       CTF_FUNCTION_PTR);
    if (!type) return nullptr;
    type->ct_size = sizeof(void (*)());
    type->ct_aux = signature.release();
    if (ellipsis == 0 && !describe_calls(*type, abi)) return nullptr;
    return to_python(std::move(type));
}

}  // namespace backend
