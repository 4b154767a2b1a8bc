// _md5: the MD5 hash object.
#include "pyapi/module.h"
#include "pyapi/method.h"

#include <string>

#include "pyapi/buffer.h"
#include "pyapi/failure.h"
#include "pyapi/static_type.h"
#include "pymodules/md5/md5.h"

namespace md5 {
namespace {

struct Hash {
    PyObject ob_base;
    md5_context context;
};

PyObject* new_hash(PyTypeObject* type, const md5_context& context) {
    Hash* hash = PyObject_New(Hash, type);
    if (hash) hash->context = context;
    return py::object(hash);
}

// False, with an exception set and the context unchanged, if the object is not a row of bytes.
bool absorb_object(md5_context& context, PyObject* object) {
    if (PyUnicode_Check(object)) {
        return py::fail(PyExc_TypeError, "Unicode-objects must be encoded before hashing");
    }
    if (!PyObject_CheckBuffer(object)) {
        return py::fail(PyExc_TypeError, "object supporting the buffer API required");
    }

    // Unless it is asked for its shape, a view claims to have one dimension.
    py::Buffer buffer;
    if (!buffer.acquire(object, PyBUF_ND)) return false;
    if (buffer.view().ndim > 1) return py::fail(PyExc_BufferError, "Buffer must be single dimension");
    md5_absorb(context, buffer.bytes());
    return true;
}

PyObject* copy(Hash* self, PyObject* /*unused*/) {
    return new_hash(Py_TYPE(py::object(self)), self->context);
}

PyObject* digest(Hash* self, PyObject* /*unused*/) {
    const Digest bytes = md5_finish(self->context);
    return PyBytes_FromStringAndSize(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
}

PyObject* hexdigest(Hash* self, PyObject* /*unused*/) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
    for (const std::byte byte : md5_finish(self->context)) {
        const auto value = std::to_integer<std::size_t>(byte);
        text += {digits[value / 16], digits[value % 16]};
    }
    return PyUnicode_FromString(text.c_str());
}

PyObject* update(Hash* self, PyObject* arguments) {
    PyObject* data = nullptr;
    if (!PyArg_ParseTuple(arguments, "O:update", &data) || !absorb_object(self->context, data)) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyMethodDef methods[] = {
    py::method<copy>("copy", METH_NOARGS, "Return a copy of the hash object."),
    py::method<digest>("digest", METH_NOARGS, "Return the digest value as a string of binary data."),
    py::method<hexdigest>("hexdigest", METH_NOARGS,
                          "Return the digest value as a string of hexadecimal digits."),
    py::method<update>("update", METH_VARARGS, "Update this hash object's state with the provided string."),
    {},
};

constexpr PyGetSetDef read_only(const char* name, getter get) {
    return {name, get, nullptr, nullptr, nullptr};
}

PyGetSetDef attributes[] = {
    read_only("block_size", [](PyObject*, void*) { return PyLong_FromSize_t(block_size); }),
    read_only("name", [](PyObject*, void*) { return PyUnicode_FromString("MD5"); }),
    read_only("digest_size", [](PyObject*, void*) { return PyLong_FromSize_t(digest_size); }),
    {},
};

PyTypeObject hash_type = [] {
    PyTypeObject type = py::static_type<Hash>("_md5.md5");
    type.tp_methods = methods;
    type.tp_getset = attributes;
    return type;
}();

PyObject* start_hash(PyObject* /*module*/, PyObject* arguments, PyObject* keywords) {
    static const char* names[] = {"string", nullptr};
    PyObject* data = nullptr;
    if (!PyArg_ParseTupleAndKeywords(arguments, keywords, "|O:new", const_cast<char**>(names), &data)) {
        return nullptr;
    }
    md5_context context;
    if (data && !absorb_object(context, data)) return nullptr;
    return new_hash(&hash_type, context);
}

PyMethodDef functions[] = {
    py::method<start_hash>("md5", METH_VARARGS | METH_KEYWORDS,
                           "Return a new MD5 hash object; optionally initialized with a string."),
    {},
};

PyModuleDef definition = py::module_definition("_md5", functions);

}  // namespace
}  // namespace md5

PyMODINIT_FUNC PyInit__md5() {
    if (PyType_Ready(&md5::hash_type) < 0) return nullptr;
    return PyModule_Create(&md5::definition);
}
