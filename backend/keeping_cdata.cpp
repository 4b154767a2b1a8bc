// The cdata that keep a Python object alive: handles, buffer views and callbacks.
#include "backend/callback.h"
#include "backend/cdata_slots.h"
#include "backend/closure_pool.h"
#include "backend/memory.h"
#include "backend/module_functions.h"
#include "backend/python_support.h"

#include <memory>
#include <unordered_map>
#include <utility>

namespace backend {
namespace {

// A handle's value is its object's address less this, so that C code cannot mistake it for the object.
constexpr Py_ssize_t handle_offset = 42;

// How many handles each object has: what tells a live handle from any other pointer.
std::unordered_map<const PyObject*, std::size_t> handle_counts;

bool is_handle(const CData& data) {
    return data.c_type->is(CTF_VOID_PTR);
}

bool is_callback(const CData& data) {
    return data.c_type->is(CTF_FUNCTION_PTR);
}

char* handle_value(const PyObject* object) {
    return advance(reinterpret_cast<const char*>(object), -handle_offset);
}

ffi_closure* closure_of(const CData& data) {
    return reinterpret_cast<ffi_closure*>(data.c_address);
}

PyObject* exporter_of(const CDataOwnGC& data) {
    return data.c_view ? data.c_view->view().obj : nullptr;
}

int keeping_traverse(CDataOwnGC& data, visitproc visit, void* arg) {
    Py_VISIT(data.kept);
    // The interpreter crashes if it collects a memoryview that is still exported, so that must look alive.
    PyObject* exporter = exporter_of(data);
    if (exporter && !PyMemoryView_Check(exporter)) Py_VISIT(exporter);
    return 0;
}

int keeping_clear(CDataOwnGC& data) {
    if (is_handle(data) && data.kept) {
        if (--handle_counts[data.kept] == 0) handle_counts.erase(data.kept);
        data.c_address = handle_value(Py_None);
    }
    if (is_callback(data) && data.kept) closure_of(data)->user_data = nullptr;
    Py_CLEAR(data.kept);
    delete std::exchange(data.c_view, nullptr);
    return 0;
}

void cdataowninggc_dealloc(CDataOwnGC& data) {
    assert(!data.c_type->is(CTF_PRIMITIVE | CTF_RECORD | CTF_PTR_TO_OWNED));
    PyObject_GC_UnTrack(&data);
    if (data.c_weakrefs) PyObject_ClearWeakRefs(&data.header);
    Py_TRASHCAN_BEGIN(&data, slot<cdataowninggc_dealloc>);
    keeping_clear(data);
    if (is_callback(data) && data.c_address) closure_pool.give_back(closure_of(data));
    cdata_dealloc(data);
    Py_TRASHCAN_END;
}

PyObject* keeping_repr(const CDataOwnGC& data) {
    const char* name = data.type_name();
    if (is_handle(data)) {
        return PyUnicode_FromFormat("<cdata '%s' handle to %R>", name, data.kept ? data.kept : Py_None);
    }
    if (is_callback(data)) {
        if (!data.kept) return cdata_repr(data);
        return PyUnicode_FromFormat("<cdata '%s' calling %R>", name, CallbackInfo{data.kept}.callable());
    }
    const PyObject* exporter = exporter_of(data);
    return PyUnicode_FromFormat("<cdata '%s' buffer len %zd from '%.200s' object>", name, data.c_length,
                                exporter ? exporter->ob_type->tp_name : "(null)");
}

bool check_not_string(PyObject* object) {
    if (!PyBytes_Check(object) && !PyUnicode_Check(object) && !PyByteArray_Check(object)) return true;
    return fail(PyExc_TypeError,
                "from_buffer() cannot return the address of the raw string within a bytes or unicode or "
                "bytearray object");
}

bool check_contiguous(const py::Buffer& buffer) {
    if (PyBuffer_IsContiguous(&buffer.view(), 'A')) return true;
    return fail(PyExc_TypeError, "contiguous buffer expected");
}

bool check_exporter(PyObject* object) {
    if (!PyMemoryView_Check(object)) return check_not_string(object);
    // Acquiring fails for a released memoryview, whose base may be gone.
    py::Buffer buffer;
    if (!buffer.acquire(object, PyBUF_FULL_RO)) return false;
    PyObject* base = PyMemoryView_GET_BASE(object);
    return (!base || check_not_string(base)) && check_contiguous(buffer);
}

}  // namespace

PyTypeObject CDataOwningGC_Type = [] {
    PyTypeObject type = static_type<CDataOwnGC>("_tundrel_backend.CDataOwnGC", Py_TPFLAGS_HAVE_GC);
    type.tp_base = &CDataOwning_Type;
    type.tp_dealloc = slot<cdataowninggc_dealloc>;
    type.tp_repr = slot<keeping_repr>;
    type.tp_traverse = slot<keeping_traverse>;
    type.tp_clear = slot<keeping_clear>;
    return type;
}();

py::Owned<CDataOwnGC> new_keeping_cdata(void* address, CTypeDescr& type) {
    auto data = new_instance<CDataOwnGC>(CDataOwningGC_Type);
    if (!data) return {};
    data->c_type = retain(type);
    data->c_address = static_cast<char*>(address);
    return data;
}

PyObject* newp_handle(PyObject*, PyObject* arguments) {
    CTypeDescr* type = nullptr;
    PyObject* object = nullptr;
    if (!PyArg_ParseTuple(arguments, "O!O", &CTypeDescr_Type, &type, &object)) return nullptr;
    if (!type->is(CTF_VOID_PTR)) return fail(PyExc_TypeError, "needs 'void *', got '%s'", type->ct_name);

    auto handle = new_keeping_cdata(handle_value(object), *type);
    if (!handle) return nullptr;
    ++handle_counts[object];
    handle->kept = Py_NewRef(object);
    return to_python(std::move(handle));
}

PyObject* from_handle(PyObject*, PyObject* argument) {
    const CData* data = expect_cdata(argument);
    if (!data) return nullptr;
    if (!data->c_type->is(CTF_CAST_ANY)) {
        return fail(PyExc_TypeError,
                    "expected a 'cdata' object with a 'void *' out of new_handle(), got '%s'",
                    data->type_name());
    }
    if (!data->c_address) return fail(PyExc_RuntimeError, "cannot use from_handle() on NULL pointer");

    auto* object = reinterpret_cast<PyObject*>(advance(data->c_address, handle_offset));
    if (object != Py_None && !handle_counts.contains(object)) {
        return fail(PyExc_RuntimeError, "cannot use from_handle() on a pointer that is not a live handle");
    }
    return Py_NewRef(object);
}

PyObject* from_buffer(PyObject*, PyObject* arguments) {
    CTypeDescr* type = nullptr;
    PyObject* object = nullptr;
    if (!PyArg_ParseTuple(arguments, "O!O", &CTypeDescr_Type, &type, &object)) return nullptr;
    if (!type->is(CTF_UNSIZED_CHAR_ARRAY)) {
        return fail(PyExc_TypeError, "needs 'char[]', got '%s'", type->ct_name);
    }

    auto buffer = std::make_unique<py::Buffer>();
    if (!check_exporter(object) || !buffer->acquire(object, PyBUF_SIMPLE) || !check_contiguous(*buffer)) {
        return nullptr;
    }
    auto view = new_keeping_cdata(buffer->view().buf, *type);
    if (!view) return nullptr;
    view->c_length = buffer->view().len;
    view->c_limit = view->c_address + view->c_length;
    view->c_view = buffer.release();
    return to_python(std::move(view));
}

}  // namespace backend
