// The cdata that own their memory, and their allocation.
#include "backend/cdata_slots.h"
#include "backend/initializers.h"
#include "backend/memory.h"
#include "backend/module_functions.h"
#include "backend/python_support.h"

#include <algorithm>

namespace backend {
namespace {

static_assert(sizeof(CDataOwn) % basic_alignment == 0, "the memory behind the record must be aligned");

using OwningRef = py::Owned<CDataOwn>;

void cdataowning_dealloc(CDataOwn& data) {
    assert(!data.c_type->is(CTF_VOID_PTR | CTF_FUNCTION_PTR));
    const OwningRef owned_struct{data.c_owned_struct};
    cdata_dealloc(data);
}

PyObject* owning_repr(const CData& data) {
    return PyUnicode_FromFormat("<cdata '%s' owning %zd bytes>", data.type_name(), data.designated_size());
}

std::optional<Py_ssize_t> size_to_allocate(const CTypeDescr& item, PyObject* initializer) {
    if (item.ct_size < 0) {
        return fail(PyExc_TypeError, "cannot instantiate ctype '%s' of unknown size", item.ct_name);
    }
    // A terminator follows a single character, in case it is taken for a string.
    if (item.is(CTF_CHAR)) return 2 * item.ct_size;
    if (item.is(CTF_VAR_ARRAY_TAIL) && initializer != Py_None) {
        return struct_size_for_initializer(item, initializer);
    }
    return item.ct_size;
}

OwningRef new_pointer_to_owned(Py_ssize_t size, CTypeDescr& type) {
    OwningRef record = new_owning_cdata(size, type.item());
    if (!record) return {};
    OwningRef pointer = new_owning_cdata(0, type);
    if (!pointer) return {};
    pointer->c_address = record->c_address;
    pointer->c_limit = record->c_limit;
    pointer->c_owned_struct = record.release();
    return pointer;
}

PyObject* initialized(OwningRef data, CTypeDescr& contents, PyObject* initializer) {
    if (!data) return nullptr;
    if (initializer != Py_None &&
        !convert_from_object(data->c_address, contents, initializer, data->c_limit)) {
        return nullptr;
    }
    return to_python(std::move(data));
}

PyObject* new_item(CTypeDescr& type, PyObject* initializer) {
    const auto size = size_to_allocate(type.item(), initializer);
    if (!size) return nullptr;
    OwningRef data =
        type.is(CTF_PTR_TO_OWNED) ? new_pointer_to_owned(*size, type) : new_owning_cdata(*size, type);
    return initialized(std::move(data), type.item(), initializer);
}

PyObject* new_unsized_array(CTypeDescr& type, PyObject* initializer) {
    const auto length = array_length_from_initializer(initializer);
    if (!length) return nullptr;
    const auto size = array_size(*length, type.item().ct_size);
    if (!size) return nullptr;
    OwningRef data = new_owning_cdata(*size, type);
    if (data) data->c_length = *length;
    return initialized(std::move(data), type, initializer_length(initializer) ? initializer : Py_None);
}

}  // namespace

PyTypeObject CDataOwning_Type = [] {
    PyTypeObject type = static_type<CDataOwn>("_tundrel_backend.CDataOwn");
    type.tp_base = &CData_Type;
    type.tp_dealloc = slot<cdataowning_dealloc>;
    type.tp_repr = slot<owning_repr>;
    type.tp_as_mapping = &owning_cdata_mapping_methods;
    return type;
}();

OwningRef new_owning_cdata(Py_ssize_t size, CTypeDescr& type) {
    const Py_ssize_t alignment = storage_alignment(type.is(CTF_POINTER) ? type.item() : type);
    // Unsigned, the sum cannot wrap; the allocator refuses what is beyond a Py_ssize_t.
    const std::size_t total = sizeof(CDataOwn) + static_cast<std::size_t>(alignment - basic_alignment) +
                              static_cast<std::size_t>(size);
    auto* data = static_cast<CDataOwn*>(PyObject_Calloc(1, total));
    if (!data) return fail_for_memory();
    PyObject_Init(&data->header, &CDataOwning_Type);
    data->c_type = retain(type);
    data->c_address = align_up(reinterpret_cast<char*>(data + 1), alignment);
    data->c_limit = data->c_address + size;
    return OwningRef{data};
}

PyObject* struct_copy_to_object(const char* address, CTypeDescr& type) {
    if (!type.is(CTF_STRUCT) || type.is(CTF_OPAQUE)) {
        return fail(PyExc_TypeError, "return type is not a struct or is opaque");
    }
    OwningRef copy = new_owning_cdata(type.ct_size, type);
    if (copy) std::copy_n(address, type.ct_size, copy->c_address);
    return to_python(std::move(copy));
}

PyObject* newp(PyObject*, PyObject* arguments) {
    CTypeDescr* type = nullptr;
    PyObject* initializer = Py_None;
    if (!PyArg_ParseTuple(arguments, "O!|O:newp", &CTypeDescr_Type, &type, &initializer)) return nullptr;
    if (type->is(CTF_POINTER)) return new_item(*type, initializer);
    if (type->is_unsized_array()) return new_unsized_array(*type, initializer);
    if (type->is(CTF_ARRAY)) return initialized(new_owning_cdata(type->ct_size, *type), *type, initializer);
    return fail(PyExc_TypeError, "expected a pointer or array ctype, got '%s'", type->ct_name);
}

}  // namespace backend
