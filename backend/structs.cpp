// Completes a struct or union type from the list of its members.
#include "backend/ctype.h"
#include "backend/field.h"
#include "backend/layout.h"
#include "backend/module_functions.h"
#include "backend/python_support.h"

#include <algorithm>

namespace backend {
namespace {

// One element of the list. Its objects are borrowed.
struct Member {
    PyObject* name = nullptr;
    CTypeDescr* type = nullptr;
    int width = -1;
    int offset = -1;

    bool named() const { return PyUnicode_GET_LENGTH(name) > 0; }
    bool is_bit_field() const { return width >= 0; }
};

bool expect_incomplete(const CTypeDescr& type) {
    if (type.is(CTF_RECORD) && type.is(CTF_OPAQUE)) return true;
    return fail(PyExc_TypeError, "first arg must be a non-initialized struct or union ctype");
}

// Collects the fields aside, so that a failure leaves the type as it was.
class Completion {
public:
    Completion(CTypeDescr& record, int layout_flags, py::Ref empty_dict)
        : record_{record}, layout_{record.is(CTF_UNION), layout_flags}, fields_{std::move(empty_dict)} {}

    bool add(const Member& member, bool is_last) {
        const CTypeDescr& type = *member.type;
        const bool may_be_unsized =
            type.is(CTF_ARRAY) && !member.is_bit_field() && (is_last || member.offset != -1);
        if (type.ct_size < 0 && !may_be_unsized) {
            return refuse(member, "field '%s.%U' has ctype '%s' of unknown size", type.ct_name);
        }
        const auto alignment = layout_.packed() && !member.is_bit_field() ? 1 : ctype_alignment(type);
        if (!alignment) return false;
        const Shape shape{std::max<Py_ssize_t>(type.ct_size, 0), *alignment};
        return member.is_bit_field() ? add_bit_field(member, shape) : add_plain(member, shape);
    }

    // A negative size or alignment stands for the computed one.
    bool commit(Py_ssize_t size, Py_ssize_t alignment) {
        if (!check_extent()) return false;
        if (size >= 0 && size < layout_.used_size()) {
            return fail(PyExc_TypeError, "%s cannot be of size %zd: there are fields at least up to %zd",
                        record_.ct_name, size, layout_.used_size());
        }
        // Reading the members can run Python code, which may have completed the type meanwhile.
        if (!expect_incomplete(record_)) return false;

        record_.ct_size = size >= 0 ? size : layout_.padded_size();
        record_.ct_count_or_align = alignment >= 0 ? alignment : layout_.alignment();
        record_.ct_aux = fields_.release();
        record_.ct_native.first_field = first_;
        record_.ct_flags &= ~CTF_OPAQUE;
        if (flattened_ || layout_.has_moved_member()) record_.ct_flags |= CTF_CUSTOM_LAYOUT;
        for (CField& field : FieldChain{record_}) {
            if (field.cf_type->is_unsized_array()) record_.ct_flags |= CTF_VAR_ARRAY_TAIL;
            field.overhangs = field.is_bit_field() && field.end_byte() > record_.ct_size - field.cf_offset;
        }
        return true;
    }

private:
    Failure refuse(const Member& member, const char* format, auto... details) const {
        return fail(PyExc_TypeError, format, record_.ct_name, member.name, details...);
    }

    bool check_extent() const {
        if (!layout_.overflowed()) return true;
        return fail(PyExc_OverflowError, "size of '%s' would overflow a Py_ssize_t", record_.ct_name);
    }

    bool add_plain(const Member& member, Shape shape) {
        CTypeDescr& type = *member.type;
        const auto fixed_offset = member.offset >= 0 ? std::optional{member.offset} : std::nullopt;
        const Py_ssize_t offset = layout_.place_member(shape, fixed_offset);
        if (!check_extent()) return false;
        if (!member.named() && type.is(CTF_RECORD)) return flatten(type, offset);

        const bool is_empty_array = type.is(CTF_ARRAY) && type.ct_count_or_align == 0;
        return add_struct_field(member.name, type, offset, is_empty_array ? empty_array_field : plain_field,
                                -1);
    }

    // The fields of an anonymous member become those of the struct around it.
    bool flatten(const CTypeDescr& inner, Py_ssize_t offset) {
        flattened_ = true;
        for (const CField& field : FieldChain{inner}) {
            if (!add_struct_field(get_field_name(inner.ct_aux, field), *field.cf_type,
                                  offset + field.cf_offset, field.cf_bitshift, field.cf_bitsize)) {
                return false;
            }
        }
        return true;
    }

    bool check_bit_field(const Member& member) const {
        const CTypeDescr& type = *member.type;
        if (member.offset >= 0) {
            return refuse(member, "field '%s.%U' is a bitfield, but a fixed offset is specified");
        }
        if (!type.is(CTF_INTEGRAL)) {
            return refuse(member, "field '%s.%U' declared as '%s' cannot be a bit field", type.ct_name);
        }
        if (member.width > type.ct_size * CHAR_BIT) {
            return refuse(member,
                          "bit field '%s.%U' is declared '%s:%d', which exceeds the width of the type",
                          type.ct_name, member.width);
        }
        if (member.width == 0 && member.named()) return refuse(member, "field '%s.%U' is declared with :0");
        return true;
    }

    bool add_bit_field(const Member& member, Shape shape) {
        if (!check_bit_field(member)) return false;
        if (member.width == 0) {
            layout_.close_unit(shape);
            return true;
        }
        const auto place = layout_.place_bit_field(shape, member.width, member.named());
        if (!place) {
            return fail(
                PyExc_NotImplementedError,
                "with 'packed', gcc would compile field '%s.%U' to reuse some bits in the previous field",
                record_.ct_name, member.name);
        }
        return add_struct_field(member.name, *member.type, place->unit_offset, place->shift, member.width);
    }

    bool add_struct_field(PyObject* name, CTypeDescr& type, Py_ssize_t offset, int shift, int width) {
        const auto field = new_instance<CField>(CField_Type);
        if (!field) return false;
        field->cf_type = retain(type);
        field->cf_offset = offset;
        field->cf_bitshift = static_cast<short>(shift);
        field->cf_bitsize = static_cast<short>(width);

        const py::Ref key = interned(name);
        if (!key) return false;
        const PyObject* stored = PyDict_SetDefault(fields_.get(), key.get(), py::object(field.get()));
        if (!stored) return false;
        if (stored != py::object(field.get())) return fail(PyExc_KeyError, "duplicate field name '%U'", name);

        (last_ ? last_->next_field : first_) = field.get();
        last_ = field.get();
        return true;
    }

    // As an exact str, since a subclass could neither be interned nor be trusted to hash.
    static py::Ref interned(PyObject* name) {
        PyObject* text = PyUnicode_FromObject(name);
        if (text) PyUnicode_InternInPlace(&text);
        return py::Ref{text};
    }

    CTypeDescr& record_;
    StructLayout layout_;
    py::Ref fields_;
    CField* first_ = nullptr;
    CField* last_ = nullptr;
    bool flattened_ = false;
};

std::optional<Member> parse_member(PyObject* element) {
    if (!PyTuple_Check(element)) {
        return fail(PyExc_TypeError, "list item must be a tuple, not %.200s", Py_TYPE(element)->tp_name);
    }
    Member member;
    if (!PyArg_ParseTuple(element, "O!O!|ii:list item", &PyUnicode_Type, &member.name, &CTypeDescr_Type,
                          &member.type, &member.width, &member.offset)) {
        return std::nullopt;
    }
    return member;
}

}  // namespace

PyObject* complete_struct_or_union(PyObject*, PyObject* arguments) {
    CTypeDescr* record = nullptr;
    PyObject* list = nullptr;
    PyObject* ignored = nullptr;
    Py_ssize_t size = -1;
    int alignment = -1;
    int layout_flags = 0;
    if (!PyArg_ParseTuple(arguments, "O!O!|Onii:complete_struct_or_union", &CTypeDescr_Type, &record,
                          &PyList_Type, &list, &ignored, &size, &alignment, &layout_flags) ||
        !expect_incomplete(*record)) {
        return nullptr;
    }

    const py::Ref members{PySequence_List(list)};  // a copy that no Python code can change under us
    if (!members) return nullptr;
    py::Ref fields{PyDict_New()};
    if (!fields) return nullptr;

    Completion completion{*record, layout_flags, std::move(fields)};
    const Py_ssize_t count = PyList_GET_SIZE(members.get());
    for (Py_ssize_t i = 0; i < count; ++i) {
        const auto member = parse_member(PyList_GET_ITEM(members.get(), i));
        if (!member || !completion.add(*member, i == count - 1)) return nullptr;
    }
    if (!completion.commit(size, alignment)) return nullptr;
    Py_RETURN_NONE;
}

}  // namespace backend
