// A field of a struct or union: its descriptor, and reading and writing it.
#pragma once

#include "backend/conversions.h"
#include "backend/ctype.h"

#include <climits>

namespace backend {

// Values of cf_bitshift for fields that are not bit-fields.
inline constexpr short plain_field = -1;
inline constexpr short empty_array_field = -2;

struct CField {
    PyObject header;
    CTypeDescr* cf_type;
    Py_ssize_t cf_offset;  // for a bit-field, that of the integer that holds it
    short cf_bitshift;
    short cf_bitsize;    // -1 unless it is a bit-field
    bool overhangs;      // big-endian numbering has put its bits beyond the end of the struct
    CField* next_field;  // belongs to the struct's dict

    bool is_bit_field() const { return cf_bitshift >= 0; }

    // The bytes of its integer that a bit-field touches. In a packed struct the others may not exist.
    int first_byte() const { return cf_bitshift / CHAR_BIT; }
    int end_byte() const { return (cf_bitshift + cf_bitsize + CHAR_BIT - 1) / CHAR_BIT; }
};

extern PyTypeObject CField_Type;

// The fields of a completed struct or union, in declaration order.
class FieldChain {
public:
    struct Iterator {
        CField* field;
        CField& operator*() const { return *field; }
        void operator++() { field = field->next_field; }
        bool operator==(const Iterator&) const = default;
    };

    explicit FieldChain(const CTypeDescr& record) : first_{record.ct_native.first_field} {}
    Iterator begin() const { return {first_}; }
    static Iterator end() { return {nullptr}; }

private:
    CField* first_;
};

inline bool has_fields(const CTypeDescr& type) {
    return type.is(CTF_RECORD) && !type.is(CTF_OPAQUE);
}

// Null if there is none, with an exception only if the name could not be looked up.
inline const CField* find_field(const CTypeDescr& record, PyObject* name) {
    return reinterpret_cast<CField*>(PyDict_GetItemWithError(record.ct_aux, name));
}

// Null, with KeyError, if there is none.
const CField* expect_field(const CTypeDescr& record, PyObject* name);

// The key under which the dict holds the field, borrowed.
PyObject* get_field_name(PyObject* fields, const CField& field);

// `record` is the address of the struct or union.
PyObject* field_to_object(char* record, const CField& field, Limit limit);
[[nodiscard]] bool set_field_from_object(char* record, const CField& field, PyObject* value, Limit limit);

}  // namespace backend
