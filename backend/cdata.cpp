#include "backend/cdata.h"

#include "backend/cdata_slots.h"
#include "backend/field.h"
#include "backend/memory.h"
#include "backend/python_support.h"
#include "backend/raw_data.h"
#include "pyapi/method.h"

#include <cstdio>

namespace backend {
namespace {

static_assert(sizeof(CData) % basic_alignment == 0, "the value behind the record must be aligned");

CData* allocate_cdata(CTypeDescr& type, std::size_t storage) {
    auto* data = static_cast<CData*>(PyObject_Malloc(sizeof(CData) + storage));
    if (!data) return fail_for_memory();
    *data = {.header{},
             .c_type = retain(type),
             .c_address = nullptr,
             .c_weakrefs = nullptr,
             .c_length = 0,
             .c_limit = unknown_limit};
    PyObject_Init(&data->header, &CData_Type);
    return data;
}

// A pointer to a struct has the struct's fields. Null if there is none of that name, or with an exception.
const CField* field_named(const CData& data, PyObject* name) {
    const CTypeDescr& type = data.c_type->is(CTF_POINTER) ? data.c_type->item() : *data.c_type;
    return has_fields(type) ? find_field(type, name) : nullptr;
}

PyObject* cdata_getattro(CData& data, PyObject* name) {
    const CField* field = field_named(data, name);
    if (!field) return PyErr_Occurred() ? nullptr : PyObject_GenericGetAttr(&data.header, name);
    return expect_address(data) ? field_to_object(data.c_address, *field, data.c_limit) : nullptr;
}

bool cdata_setattro(CData& data, PyObject* name, PyObject* value) {
    const CField* field = field_named(data, name);
    if (!field) return !PyErr_Occurred() && PyObject_GenericSetAttr(&data.header, name, value) == 0;
    if (!value) return fail(PyExc_AttributeError, "cannot delete struct field");
    return expect_address(data) && set_field_from_object(data.c_address, *field, value, data.c_limit);
}

PyObject* describe_contents(const CData& data) {
    CTypeDescr& type = *data.c_type;
    if (type.is(CTF_ENUM)) return convert_cdata_to_enum_string(type, data.c_address, true);
    if (type.is(CTF_LONG_DOUBLE)) {
        char text[128];
        std::snprintf(text, sizeof(text), "%LE", load<long double>(data.c_address));
        return PyUnicode_FromString(text);
    }
    if (type.is(CTF_PRIMITIVE)) {
        const py::Ref value{convert_to_object(data.c_address, type)};
        return value ? PyObject_Repr(value.get()) : nullptr;
    }
    if (type.is_unsized_array()) return PyUnicode_FromFormat("sliced length %zd", data.c_length);
    return data.c_address ? PyUnicode_FromFormat("%p", data.c_address) : PyUnicode_FromString("NULL");
}

}  // namespace

PyTypeObject CData_Type = [] {
    PyTypeObject type = static_type<CData>("_tundrel_backend.CData");
    type.tp_dealloc = slot<cdata_dealloc>;
    type.tp_repr = slot<cdata_repr>;
    type.tp_as_number = &cdata_number_methods;
    type.tp_as_mapping = &cdata_mapping_methods;
    type.tp_hash = slot<cdata_hash>;
    type.tp_call = py::guarded<slot<cdata_invoke>>;
    type.tp_getattro = slot<cdata_getattro>;
    type.tp_setattro = slot<cdata_setattro>;
    type.tp_richcompare = slot<cdata_richcompare>;
    type.tp_weaklistoffset = offsetof(CData, c_weakrefs);
    type.tp_iter = slot<cdata_iter>;
    return type;
}();

void cdata_dealloc(CData& data) {
    if (data.c_weakrefs) PyObject_ClearWeakRefs(&data.header);
    Py_DECREF(data.c_type);
    Py_TYPE(&data.header)->tp_free(&data);
}

PyObject* cdata_repr(const CData& data) {
    const py::Ref contents{describe_contents(data)};
    if (!contents) return nullptr;
    return PyUnicode_FromFormat("<cdata '%s%s' %U>", data.type_name(),
                                data.c_type->is(CTF_RECORD) ? " &" : "", contents.get());
}

CData* expect_cdata(PyObject* object) {
    if (CData* data = as_cdata(object)) return data;
    return fail(PyExc_TypeError, "expected a 'cdata' object");
}

PyObject* new_pointing_cdata(const void* address, CTypeDescr& type, Limit limit, Py_ssize_t length) {
    CData* data = allocate_cdata(type, 0);
    if (!data) return nullptr;
    data->c_address = static_cast<char*>(const_cast<void*>(address));
    data->c_length = length;
    data->c_limit = limit;
    return &data->header;
}

py::Owned<CData> new_inline_cdata(CTypeDescr& type) {
    py::Owned data{allocate_cdata(type, static_cast<std::size_t>(type.ct_size))};
    if (data) data->c_address = reinterpret_cast<char*>(data.get() + 1);
    return data;
}

}  // namespace backend
