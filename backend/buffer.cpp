/*
 * Gives Python a mutable view of the C memory behind a cdata, without copying it. new_buffer works
 * out the size, checks the address and sets the data pointer, the size and the keepalive; the
 * first two never change afterwards. Subscript keys pass through resolve_index or resolve_slice,
 * and single items are then checked against the size. Reads copy bytes out, while an assignment
 * must have exactly the length of what it replaces, since the memory cannot grow.
 */
#include "backend/buffer.h"

#include "backend/cdata.h"
#include "backend/memory.h"
#include "backend/module_functions.h"
#include "backend/python_support.h"
#include "pyapi/buffer.h"

#include <algorithm>
#include <cstring>

namespace backend {
namespace {

struct Buffer {
    PyObject header;
    // Borrowed: the buffer never frees this memory. It may be null if the size is 0.
    char* b_data;
    Py_ssize_t b_size;
    // A strong reference to what retain() gave for the cdata. buffer_clear drops it.
    PyObject* b_keepalive;
    PyObject* b_weakrefs;

    bool has(Py_ssize_t index) const { return index >= 0 && index < b_size; }
};

// A negative index counts from the end.
std::optional<Py_ssize_t> resolve_index(const Buffer& buffer, PyObject* key) {
    if (!PyIndex_Check(key)) {
        return fail(PyExc_TypeError, "buffer indices must be integers, not %.200s", Py_TYPE(key)->tp_name);
    }
    // An integer too large for Py_ssize_t raises IndexError here and is not clipped.
    const auto index = checked(PyNumber_AsSsize_t(key, PyExc_IndexError));
    // With a size of 10, -1 becomes 9 and -11 becomes -1, which has() then refuses.
    return index && *index < 0 ? *index + buffer.b_size : index;
}

struct Bytes {
    char* data;
    Py_ssize_t size;
};

std::optional<Bytes> resolve_slice(const Buffer& buffer, PyObject* key) {
    Py_ssize_t start = 0;
    Py_ssize_t stop = 0;
    Py_ssize_t step = 0;
    if (PySlice_Unpack(key, &start, &stop, &step) < 0) return std::nullopt;
    if (step != 1) return fail(PyExc_TypeError, "buffer doesn't support slicing with step != 1");
    // Clips the bounds as Python does. With a size of 10, [-3:20] gives start 7 and size 3, and
    // [8:2] gives size 0.
    const Py_ssize_t size = PySlice_AdjustIndices(buffer.b_size, &start, &stop, step);
    return Bytes{advance(buffer.b_data, start), size};
}

Failure fail_on_deletion() {
    return fail(PyExc_TypeError, "cannot delete from a buffer");
}

Py_ssize_t buffer_length(const Buffer& buffer) {
    return buffer.b_size;
}

// Takes the index as it is. PySequence_GetItem has already added the length to a negative one, and
// buffer_subscript has called resolve_index.
PyObject* buffer_item(const Buffer& buffer, Py_ssize_t index) {
    if (!buffer.has(index)) return fail(PyExc_IndexError, "buffer index out of range");
    return PyBytes_FromStringAndSize(advance(buffer.b_data, index), 1);
}

bool buffer_assign_item(const Buffer& buffer, Py_ssize_t index, PyObject* value) {
    // Python asks for a deletion with a null value, so this must come before `value` is looked at.
    if (!value) return fail_on_deletion();
    if (!buffer.has(index)) return fail(PyExc_IndexError, "buffer assignment index out of range");
    if (!PyBytes_Check(value) || PyBytes_GET_SIZE(value) != 1) {
        return fail(PyExc_TypeError, "must assign a bytes of length 1, not %.200s", Py_TYPE(value)->tp_name);
    }
    *advance(buffer.b_data, index) = *PyBytes_AS_STRING(value);
    return true;
}

bool assign_slice(const Buffer& buffer, PyObject* key, PyObject* value) {
    if (!value) return fail_on_deletion();
    const auto target = resolve_slice(buffer, key);
    py::Buffer source;
    // Any object that exports contiguous bytes will do, another view of the same memory included.
    if (!target || !source.acquire(value, PyBUF_SIMPLE)) return false;
    if (source.view().len != target->size) {
        return fail(PyExc_ValueError, "right operand length must match slice length");
    }
    // The source may overlap the target, as a memoryview of this very buffer does, so memcpy would
    // not do. An empty copy is skipped because its pointers may be null.
    if (target->size > 0) std::memmove(target->data, source.bytes().data(), source.bytes().size());
    return true;
}

PyObject* buffer_subscript(const Buffer& buffer, PyObject* key) {
    if (PySlice_Check(key)) {
        const auto bytes = resolve_slice(buffer, key);
        return bytes ? PyBytes_FromStringAndSize(bytes->data, bytes->size) : nullptr;
    }
    const auto index = resolve_index(buffer, key);
    return index ? buffer_item(buffer, *index) : nullptr;
}

bool buffer_assign_subscript(const Buffer& buffer, PyObject* key, PyObject* value) {
    if (PySlice_Check(key)) return assign_slice(buffer, key, value);
    const auto index = resolve_index(buffer, key);
    return index && buffer_assign_item(buffer, *index, value);
}

int buffer_export(Buffer& buffer, Py_buffer* view, int flags) {
    // Records `header` as the owner with a new reference, so an exported view keeps the buffer
    // alive, and with it the keepalive.
    return PyBuffer_FillInfo(view, &buffer.header, buffer.b_data, buffer.b_size, /*readonly=*/0, flags);
}

int buffer_traverse(Buffer& buffer, visitproc visit, void* arg) {
    // The only strong reference to report. The list of weak references does not own its entries.
    Py_VISIT(buffer.b_keepalive);
    return 0;
}

int buffer_clear(Buffer& buffer) {
    // Runs for the collector and again from buffer_dealloc. Py_CLEAR accepts null, so a second run
    // does nothing.
    Py_CLEAR(buffer.b_keepalive);
    return 0;
}

void buffer_dealloc(Buffer& buffer) {
    // Untracked first, so that a collection set off below does not visit a half-dismantled object.
    // Weak references are cleared while the fields are still intact, and the memory goes last.
    PyObject_GC_UnTrack(&buffer);
    if (buffer.b_weakrefs) PyObject_ClearWeakRefs(&buffer.header);
    buffer_clear(buffer);
    PyObject_GC_Del(&buffer);
}

// Set by name in a lambda, as only some members are used. The others stay null.
PySequenceMethods sequence_methods = [] {
    PySequenceMethods methods{};
    methods.sq_length = slot<buffer_length>;
    methods.sq_item = slot<buffer_item>;
    methods.sq_ass_item = slot<buffer_assign_item>;
    return methods;
}();

PyMappingMethods mapping_methods = {slot<buffer_length>, slot<buffer_subscript>,
                                    slot<buffer_assign_subscript>};
// An export takes no resources beyond its reference, so there is no release function.
PyBufferProcs buffer_procedures = {slot<buffer_export>, nullptr};

// A negative request stands for all that the cdata designates. Neither goes beyond its limit.
std::optional<Py_ssize_t> size_to_cover(const CData& data, Py_ssize_t requested) {
    if (!data.c_type->is(CTF_INDEXABLE)) {
        return fail(PyExc_TypeError, "expected a pointer or array cdata, got '%s'", data.type_name());
    }
    // Negative if the type does not tell the size. That matters only if the caller gave no size
    // either.
    Py_ssize_t size = data.designated_size();
    if (requested < 0 && size < 0) {
        return fail(PyExc_TypeError, "don't know the size pointed to by '%s'", data.type_name());
    }
    // An array's own length cuts a request; what a pointer points to does not.
    if (requested >= 0) size = data.c_type->is(CTF_ARRAY) ? std::min(requested, size) : requested;
    // For an int[5] of 20 bytes, a request of 100 has become 20 by now. For an int * it is still
    // 100, and only room_of can lower it.
    return std::min(size, room_of(data));
}

}  // namespace

PyTypeObject Buffer_Type = [] {
    PyTypeObject type = static_type<Buffer>("_tundrel_backend.buffer", Py_TPFLAGS_HAVE_GC);
    type.tp_dealloc = slot<buffer_dealloc>;
    type.tp_as_sequence = &sequence_methods;
    type.tp_as_mapping = &mapping_methods;
    type.tp_as_buffer = &buffer_procedures;
    type.tp_traverse = slot<buffer_traverse>;
    type.tp_clear = slot<buffer_clear>;
    type.tp_weaklistoffset = offsetof(Buffer, b_weakrefs);
    return type;
}();

PyObject* new_buffer(PyObject*, PyObject* arguments) {
    CData* data = nullptr;
    Py_ssize_t requested = -1;
    // `data` is borrowed from the argument tuple. A size left out stays -1, which size_to_cover
    // treats like any other negative one.
    if (!PyArg_ParseTuple(arguments, "O!|n:buffer", &CData_Type, &data, &requested)) return nullptr;
    const auto size = size_to_cover(*data, requested);
    // A null address is accepted for an empty buffer only, since no byte of it is ever touched.
    if (!size || (*size > 0 && !expect_address(*data))) return nullptr;

    auto buffer = new_instance<Buffer>(Buffer_Type);
    if (!buffer) return nullptr;
    buffer->b_data = data->c_address;
    buffer->b_size = *size;
    buffer->b_keepalive = py::object(retain(*data));
    return to_python(std::move(buffer));
}

}  // namespace backend
