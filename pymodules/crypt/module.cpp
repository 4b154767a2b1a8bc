// _crypt: the system's password hash.
#include "pyapi/module.h"
#include "pyapi/method.h"

#include <crypt.h>

#include <memory>

namespace password_hash {
namespace {

PyObject* hash_word(PyObject* /*module*/, PyObject* arguments) {
    const char* word = nullptr;
    const char* salt = nullptr;
    if (!PyArg_ParseTuple(arguments, "ss:crypt", &word, &salt)) return nullptr;

    // This form of crypt fails with null. The plain one answers "*0", which would pass for a hash.
    const auto scratch = std::make_unique<crypt_data>();
    const char* hash = crypt_rn(word, salt, scratch.get(), sizeof(crypt_data));
    if (!hash) Py_RETURN_NONE;
    return PyUnicode_FromString(hash);
}

PyMethodDef functions[] = {
    py::method<hash_word>(
        "crypt", METH_VARARGS,
        "crypt(word, salt) -> string\n\n"
        "Hash a password. A 2-character salt made of \".\", \"/\" and alphanumerics selects one of\n"
        "4096 variations of DES. The result is None if the system rejects the salt."),
    {},
};

PyModuleDef definition = py::module_definition("_crypt", functions);

}  // namespace
}  // namespace password_hash

PyMODINIT_FUNC PyInit__crypt() {
    return PyModule_Create(&password_hash::definition);
}
