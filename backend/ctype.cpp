#include "backend/ctype.h"

#include "backend/call_description.h"
#include "backend/field.h"
#include "backend/memory.h"
#include "backend/python_support.h"
#include "pyapi/method.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace backend {
namespace {

PyObject* kind_of(const CTypeDescr& type) {
    constexpr std::pair<unsigned, const char*> kinds[] = {
        {CTF_ENUM, "enum"},       {CTF_PRIMITIVE, "primitive"},
        {CTF_POINTER, "pointer"}, {CTF_ARRAY, "array"},
        {CTF_VOID, "void"},       {CTF_STRUCT, "struct"},
        {CTF_UNION, "union"},     {CTF_FUNCTION_PTR, "function"},
    };
    for (const auto& [flags, name] : kinds) {
        if (type.is(flags)) return PyUnicode_FromString(name);
    }
    return PyUnicode_FromString("?");
}

PyObject* length_of(const CTypeDescr& type) {
    return type.is_unsized_array() ? Py_NewRef(Py_None) : PyLong_FromSsize_t(type.ct_count_or_align);
}

PyObject* fields_of(const CTypeDescr& type) {
    if (type.is(CTF_OPAQUE)) Py_RETURN_NONE;
    py::Ref list{PyList_New(0)};
    if (!list) return nullptr;
    for (const CField& field : FieldChain{type}) {
        const py::Ref pair{PyTuple_Pack(2, get_field_name(type.ct_aux, field), &field)};
        if (!pair || PyList_Append(list.get(), pair.get()) < 0) return nullptr;
    }
    return list.release();
}

struct Attribute {
    const char* name;
    unsigned kinds;  // of the types that have it
    const char* doc;
    PyObject* (*read)(const CTypeDescr& type);
};

constexpr unsigned every_kind = ~0U;

// clang-format off
constexpr Attribute attributes[] = {
    {"kind", every_kind, "kind", kind_of},
    {"cname", every_kind, "C name",
        [](const CTypeDescr& type) { return PyUnicode_FromString(type.ct_name); }},
    {"item", CTF_INDEXABLE, "pointer to, or array of",
        [](const CTypeDescr& type) { return py::object(retain(type.item())); }},
    {"length", CTF_ARRAY, "array length or None", length_of},
    {"fields", CTF_RECORD, "struct or union fields", fields_of},
    {"args", CTF_FUNCTION_PTR, "function argument types",
        [](const CTypeDescr& type) { return PyTuple_GetSlice(type.ct_aux, 2, PY_SSIZE_T_MAX); }},
    {"result", CTF_FUNCTION_PTR, "function result type",
        [](const CTypeDescr& type) { return py::object(retain(type.result())); }},
    {"ellipsis", CTF_FUNCTION_PTR, "function has '...'",
        [](const CTypeDescr& type) { return PyBool_FromLong(type.ct_native.call == nullptr); }},
    {"abi", CTF_FUNCTION_PTR, "function ABI",
        [](const CTypeDescr& type) { return Py_NewRef(type.abi()); }},
    {"elements", CTF_ENUM, "enum elements",
        [](const CTypeDescr& type) { return PyDict_Copy(type.names_by_value()); }},
    {"relements", CTF_ENUM, "enum elements, reverse",
        [](const CTypeDescr& type) { return PyDict_Copy(type.values_by_name()); }},
};
// clang-format on

PyObject* read_attribute(const CTypeDescr& type, void* row) {
    const auto& attribute = *static_cast<const Attribute*>(row);
    if (!type.is(attribute.kinds)) return fail(PyExc_AttributeError, "%s", attribute.name);
    return attribute.read(type);
}

auto getters = [] {
    std::array<PyGetSetDef, std::size(attributes) + 1> rows{};
    std::ranges::transform(attributes, rows.begin(), [](const Attribute& row) {
        return PyGetSetDef{row.name, slot<read_attribute>, nullptr, row.doc, const_cast<Attribute*>(&row)};
    });
    return rows;
}();

PyObject* ctype_dir(CTypeDescr* type, PyObject*) {
    py::Ref names{PyList_New(0)};
    if (!names) return nullptr;
    for (const Attribute& attribute : attributes) {
        if (!type->is(attribute.kinds)) continue;
        const py::Ref name{PyUnicode_FromString(attribute.name)};
        if (!name || PyList_Append(names.get(), name.get()) < 0) return nullptr;
    }
    return names.release();
}

PyMethodDef methods[] = {py::method<ctype_dir>("__dir__", METH_NOARGS), {}};

PyObject* ctype_repr(const CTypeDescr& type) {
    return PyUnicode_FromFormat("<ctype '%s'>", type.ct_name);
}

int ctype_traverse(CTypeDescr& type, visitproc visit, void* arg) {
    Py_VISIT(type.ct_itemdescr);
    Py_VISIT(type.ct_aux);
    return 0;
}

int ctype_clear(CTypeDescr& type) {
    Py_CLEAR(type.ct_itemdescr);
    Py_CLEAR(type.ct_aux);
    return 0;
}

void ctype_dealloc(CTypeDescr& type) {
    PyObject* self = py::object(&type);
    PyObject_GC_UnTrack(self);
    if (type.ct_weakrefs) PyObject_ClearWeakRefs(self);
    Py_TRASHCAN_BEGIN(self, slot<ctype_dealloc>);
    ctype_clear(type);
    if (type.is(CTF_FUNCTION_PTR)) delete type.ct_native.call;
    PyObject_GC_Del(self);
    Py_TRASHCAN_END;
}

const CTypeDescr& innermost_item(const CTypeDescr& type) {
    const CTypeDescr* item = &type;
    while (item->is(CTF_ARRAY)) item = item->ct_itemdescr;
    return *item;
}

bool is_power_of_two(Py_ssize_t value) {
    return value > 0 && std::has_single_bit(static_cast<std::size_t>(value));
}

}  // namespace

PyTypeObject CTypeDescr_Type = [] {
    PyTypeObject type = static_type<CTypeDescr>("_tundrel_backend.CTypeDescr", Py_TPFLAGS_HAVE_GC);
    type.tp_itemsize = sizeof(char);
    type.tp_dealloc = slot<ctype_dealloc>;
    type.tp_repr = slot<ctype_repr>;
    type.tp_traverse = slot<ctype_traverse>;
    type.tp_clear = slot<ctype_clear>;
    type.tp_weaklistoffset = offsetof(CTypeDescr, ct_weakrefs);
    type.tp_methods = methods;
    type.tp_getset = getters.data();
    return type;
}();

CTypeDescr* expect_ctype(PyObject* object) {
    if (CTypeDescr* type = as_ctype(object)) return type;
    return fail(PyExc_TypeError, "expected a 'ctype' object");
}

CTypeRef new_ctype_object(std::string_view name, unsigned flags) {
    CTypeRef type = new_instance<CTypeDescr>(CTypeDescr_Type, std::ssize(name) + 1);
    if (!type) return {};
    char* text = reinterpret_cast<char*>(type.get() + 1);
    std::ranges::copy(name, text);
    type->ct_name = text;
    type->ct_name_insert_at = name.size();
    type->ct_size = -1;
    type->ct_count_or_align = -1;
    type->ct_flags = flags;
    return type;
}

CTypeRef new_declared_ctype(const CTypeDescr& base, std::string_view declarator, std::size_t offset,
                            unsigned flags) {
    CTypeRef type = new_ctype_object(name_with_declarator(base, declarator), flags);
    if (type) type->ct_name_insert_at = base.ct_name_insert_at + offset;
    return type;
}

std::string name_with_declarator(const CTypeDescr& type, std::string_view declarator) {
    return std::string{type.ct_name}.insert(type.ct_name_insert_at, declarator);
}

std::optional<Py_ssize_t> ctype_alignment(const CTypeDescr& type) {
    const CTypeDescr& item = innermost_item(type);
    if (item.is(CTF_ANY_POINTER)) return alignof(void*);
    if (item.is(CTF_OPAQUE)) {
        return fail(PyExc_ValueError, "ctype '%s' is of unknown alignment", item.ct_name);
    }
    if (!is_power_of_two(item.ct_count_or_align)) {
        return fail(PyExc_SystemError, "found for ctype '%s' bogus alignment '%zd'", item.ct_name,
                    item.ct_count_or_align);
    }
    return item.ct_count_or_align;
}

Py_ssize_t storage_alignment(const CTypeDescr& type) {
    const Py_ssize_t declared = innermost_item(type).ct_count_or_align;
    return declared > basic_alignment && is_power_of_two(declared) ? declared : basic_alignment;
}

}  // namespace backend
