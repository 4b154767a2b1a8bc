#include "backend/file_bridge.h"

#include <fcntl.h>
#include <unistd.h>

namespace backend {
namespace {

constexpr const char* stream_attribute = "__tundrel_FILE";
constexpr const char* stream_capsule = "FILE";

PyTypeObject* io_base = nullptr;

std::FILE* stream_in(PyObject* capsule) {
    return static_cast<std::FILE*>(PyCapsule_GetPointer(capsule, stream_capsule));
}

void FILE_capsule_close(PyObject* capsule) {
    if (std::FILE* stream = stream_in(capsule)) std::fclose(stream);
}

// The stream has a descriptor of its own, so that either side can close without harming the other.
std::FILE* open_stream(int descriptor, const char* mode) {
    const int duplicate = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    std::FILE* stream = duplicate < 0 ? nullptr : fdopen(duplicate, mode);
    if (!stream) {
        PyErr_SetFromErrno(PyExc_OSError);
        if (duplicate >= 0) close(duplicate);
        return nullptr;
    }
    std::setbuf(stream, nullptr);
    return stream;
}

std::FILE* attach_stream(PyObject* file) {
    const int descriptor = PyObject_AsFileDescriptor(file);
    if (descriptor < 0) return nullptr;
    const py::Ref mode{PyObject_GetAttrString(file, "mode")};
    const char* mode_text = mode ? PyUnicode_AsUTF8(mode.get()) : nullptr;
    if (!mode_text) return nullptr;
    std::FILE* stream = open_stream(descriptor, mode_text);
    if (!stream) return nullptr;

    const py::Ref capsule{PyCapsule_New(stream, stream_capsule, FILE_capsule_close)};
    if (!capsule) {
        std::fclose(stream);
        return nullptr;
    }
    return PyObject_SetAttrString(file, stream_attribute, capsule.get()) == 0 ? stream : nullptr;
}

}  // namespace

bool init_file_bridge() {
    const py::Ref io{PyImport_ImportModule("_io")};
    if (!io) return false;
    io_base = reinterpret_cast<PyTypeObject*>(PyObject_GetAttrString(io.get(), "_IOBase"));
    return io_base != nullptr;
}

bool is_file_for(const CTypeDescr& type, PyObject* object) {
    return type.is(CTF_POINTER) && type.item().is(CTF_FILE) && PyObject_TypeCheck(object, io_base);
}

std::FILE* python_file_as_FILE(PyObject* file) {
    if (!py::Ref{PyObject_CallMethod(file, "flush", nullptr)}) return nullptr;
    if (const py::Ref capsule{PyObject_GetAttrString(file, stream_attribute)}) {
        return stream_in(capsule.get());
    }
    PyErr_Clear();
    return attach_stream(file);
}

}  // namespace backend
