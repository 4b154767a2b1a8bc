#include "backend/field.h"

#include "backend/cdata.h"
#include "backend/memory.h"
#include "backend/python_support.h"
#include "backend/raw_data.h"
#include "backend/scalars.h"

#include <structmember.h>

namespace backend {
namespace {

// The bits of one bit-field in memory.
class BitField {
public:
    BitField(char* record, const CField& field)
        : bytes_{advance(record, field.cf_offset + field.first_byte())},
          size_{static_cast<std::size_t>(field.end_byte() - field.first_byte())},
          shift_{field.cf_bitshift % CHAR_BIT},
          mask_{UINT64_MAX >> (64 - field.cf_bitsize)} {}

    std::uint64_t largest_unsigned() const { return mask_; }
    std::uint64_t sign_bit() const { return mask_ / 2 + 1; }

    std::uint64_t read() const { return (surroundings() >> shift_) & mask_; }

    void write(std::uint64_t value) const {
        const std::uint64_t merged = (surroundings() & ~(mask_ << shift_)) | ((value & mask_) << shift_);
        std::memcpy(bytes_, &merged, size_);
    }

private:
    std::uint64_t surroundings() const {
        std::uint64_t value = 0;
        std::memcpy(&value, bytes_, size_);
        return value;
    }

    char* bytes_;
    std::size_t size_;
    int shift_;
    std::uint64_t mask_;
};

struct Range {
    long long min;
    unsigned long long max;
};

Range range_of(const BitField& bits, const CField& field) {
    if (!field.cf_type->is(CTF_SIGNED_INT)) return {0, bits.largest_unsigned()};
    // A single signed bit also takes 1, as C code that uses it for a flag expects.
    return {static_cast<long long>(-bits.sign_bit()), field.cf_bitsize == 1 ? 1 : bits.sign_bit() - 1};
}

// The two's complement of an int, or nothing if it is out of range. Raises no exception.
std::optional<std::uint64_t> bits_within(PyObject* integer, Range range) {
    int overflow = 0;
    const long long small = PyLong_AsLongLongAndOverflow(integer, &overflow);
    if (overflow == 0 && small < 0) {
        return small >= range.min ? std::optional<std::uint64_t>{small} : std::nullopt;
    }
    const auto large = checked(PyLong_AsUnsignedLongLong(integer));
    if (large && *large <= range.max) return large;
    PyErr_Clear();
    return std::nullopt;
}

Failure fail_on_overhang() {
    return fail(PyExc_NotImplementedError, "the bits of this big-endian field lie outside its struct here");
}

PyObject* bit_field_to_object(char* record, const CField& field) {
    if (field.overhangs) return fail_on_overhang();
    const BitField bits{record, field};
    if (!field.cf_type->is(CTF_SIGNED_INT)) return PyLong_FromUnsignedLongLong(bits.read());
    return PyLong_FromLongLong(static_cast<long long>((bits.read() ^ bits.sign_bit()) - bits.sign_bit()));
}

bool set_bit_field(char* record, const CField& field, PyObject* value) {
    if (field.overhangs) return fail_on_overhang();
    const py::Ref integer = PyIndex_Check(value) ? py::Ref{PyNumber_Index(value)} : object_as_int(value);
    if (!integer) return false;

    const BitField bits{record, field};
    const Range range = range_of(bits, field);
    const auto stored = bits_within(integer.get(), range);
    if (!stored) {
        return fail(PyExc_OverflowError,
                    "value %S outside the range allowed by the bit field width: %lld <= x <= %llu", value,
                    range.min, range.max);
    }
    bits.write(*stored);
    return true;
}

// Without it the collector could not see that a struct with a pointer to itself is a cycle.
int field_traverse(CField& field, visitproc visit, void* arg) {
    Py_VISIT(field.cf_type);
    return 0;
}

void field_dealloc(CField& field) {
    PyObject_GC_UnTrack(&field);
    Py_DECREF(field.cf_type);
    PyObject_GC_Del(&field);
}

PyMemberDef members[] = {
    {"type", T_OBJECT, offsetof(CField, cf_type), READONLY, nullptr},
    {"offset", T_PYSSIZET, offsetof(CField, cf_offset), READONLY, nullptr},
    {"bitshift", T_SHORT, offsetof(CField, cf_bitshift), READONLY, nullptr},
    {"bitsize", T_SHORT, offsetof(CField, cf_bitsize), READONLY, nullptr},
    {},
};

}  // namespace

PyTypeObject CField_Type = [] {
    PyTypeObject type = static_type<CField>("_tundrel_backend.CField", Py_TPFLAGS_HAVE_GC);
    type.tp_dealloc = slot<field_dealloc>;
    type.tp_traverse = slot<field_traverse>;
    type.tp_members = members;
    return type;
}();

const CField* expect_field(const CTypeDescr& record, PyObject* name) {
    const CField* field = find_field(record, name);
    if (!field && !PyErr_Occurred()) return fail_on_key(name);
    return field;
}

PyObject* get_field_name(PyObject* fields, const CField& field) {
    PyObject* name = nullptr;
    PyObject* candidate = nullptr;
    for (Py_ssize_t position = 0; PyDict_Next(fields, &position, &name, &candidate);) {
        if (candidate == py::object(&field)) return name;
    }
    fatal_error("_tundrel_backend: get_field_name()");
}

PyObject* field_to_object(char* record, const CField& field, Limit limit) {
    if (field.is_bit_field()) return bit_field_to_object(record, field);
    char* address = advance(record, field.cf_offset);
    // An array of length zero stands for whatever follows, so it must not come with a length.
    if (field.cf_bitshift == empty_array_field) {
        return new_pointing_cdata(address, field.cf_type->decayed(), limit);
    }
    return convert_to_object(address, *field.cf_type, limit);
}

bool set_field_from_object(char* record, const CField& field, PyObject* value, Limit limit) {
    if (field.is_bit_field()) return set_bit_field(record, field, value);
    return convert_from_object(advance(record, field.cf_offset), *field.cf_type, value, limit);
}

}  // namespace backend
