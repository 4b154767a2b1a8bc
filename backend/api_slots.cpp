/*
 * Adapts the backend's C++ conversions to the plain C signatures of the conversion table. A ctype
 * arrives as an untyped object, so the slots that take one check it with expect_ctype or
 * expect_kind before they convert, save for a shortcut in prepare_pointer_argument_slot. An empty
 * optional, false or null from the C++ side becomes -1, null or, for the bool slot, true, with the
 * Python exception left pending. The adapters keep no state of their own.
 */
#include "backend/api_slots.h"

#include "backend/cdata.h"
#include "backend/conversions.h"
#include "backend/initializers.h"
#include "backend/saved_errno.h"
#include "backend/scalars.h"

#include <climits>
#include <cstdio>
#include <type_traits>
#include <utility>

namespace backend {
namespace {

// Fails with -1 in the type of the slot's result.
template <class Integer, class Result = Integer>
Result integer_from_object(PyObject* object) {
    // Goes through the widest type of the same signedness, so that nothing is cut off before the
    // range check.
    const auto value = [object] {
        if constexpr (std::is_signed_v<Integer>) {
            return object_as_long_long(object);
        } else {
            return object_as_unsigned_long_long(object, Strictness::strict);
        }
    }();
    // The check is against Integer, though Result may be wider: 300 for std::uint8_t converts,
    // fails here and raises an overflow for "8-bit unsigned int".
    if (value && std::in_range<Integer>(*value)) return static_cast<Result>(*value);
    if (value) {
        char name[32];
        std::snprintf(name, sizeof(name), "%zu-bit %s", sizeof(Integer) * CHAR_BIT,
                      std::is_signed_v<Integer> ? "int" : "unsigned int");
        raise_integer_overflow(object, name);
    }
    // For a 32-bit unsigned result this is 4294967295, which is also a valid value. Only the
    // pending exception tells the two apart.
    return static_cast<Result>(-1);
}

// For a conversion that returns an optional.
template <auto Convert, class Result>
Result or_minus_one(PyObject* object) {
    const auto value = Convert(object);
    // The braces refuse a narrowing conversion at compile time, so a Result too small for the
    // value does not build.
    return value ? Result{*value} : Result{-1};
}

bool bool_from_object(PyObject* object) {
    const auto value = object_as_long_long(object);
    if (value && *value != 0 && *value != 1) raise_integer_overflow(object, "_Bool");
    // An empty optional compares unequal to 0, so a failed conversion gives true. So does 2, which
    // has just raised.
    return value != 0;
}

// A slot must not take the word of the type list, which comes from Python code.
CTypeDescr* expect_kind(PyObject* ctype, unsigned kinds) {
    CTypeDescr* type = expect_ctype(ctype);
    if (type && !type->is(kinds)) {
        return fail(PyExc_TypeError, "expected a pointer ctype, got '%s'", type->ct_name);
    }
    return type;
}

PyObject* pointer_to_object(const void* pointer, PyObject* ctype) {
    CTypeDescr* type = expect_kind(ctype, CTF_ANY_POINTER);
    return type ? new_pointing_cdata(pointer, *type) : nullptr;
}

void* pointer_from_object_slot(PyObject* object, PyObject* ctype) {
    CTypeDescr* type = expect_kind(ctype, CTF_ANY_POINTER);
    void* pointer = nullptr;
    return type && pointer_from_object(&pointer, *type, object) ? pointer : nullptr;
}

PyObject* struct_layout_to_list(const Py_ssize_t* values) {
    py::Ref list{PyList_New(0)};
    if (!list) return nullptr;
    // {8, 4, -1} gives [8, 4]. Zero counts as a value, and the array must hold a negative entry,
    // as nothing else ends the loop.
    for (; *values >= 0; ++values) {
        // PyList_Append takes its own reference, so `number` drops ours at the end of each turn.
        const py::Ref number{PyLong_FromSsize_t(*values)};
        if (!number || PyList_Append(list.get(), number.get()) < 0) return nullptr;
    }
    return list.release();
}

// `Read` is a template argument and not a parameter, so that an instance has the exact signature
// of its slot.
template <PyObject* (*Read)(const char*, CTypeDescr&)>
PyObject* reading_slot(const void* address, PyObject* ctype) {
    CTypeDescr* type = expect_ctype(ctype);
    return type ? Read(static_cast<const char*>(address), *type) : nullptr;
}

int convert_from_object_slot(void* address, PyObject* ctype, PyObject* object) {
    CTypeDescr* type = expect_ctype(ctype);
    return type && convert_from_object(static_cast<char*>(address), *type, object) ? 0 : -1;
}

Py_ssize_t prepare_pointer_argument_slot(PyObject* ctype, PyObject* object, void** pointer) {
    // Nearly every pointer argument of a binding is a cdata of the very type.
    if (const CData* data = as_cdata(object, CTF_ANY_POINTER); data && py::object(data->c_type) == ctype) {
        *pointer = data->c_address;
        // The ctype needs no check on this path: it is the very object that serves as the type of
        // a pointer cdata.
        return 0;
    }
    CTypeDescr* type = expect_kind(ctype, CTF_ANY_POINTER);
    // An empty optional becomes -1, while 0 and a storage size pass through unchanged.
    return type ? prepare_pointer_argument(*type, object, pointer).value_or(-1) : -1;
}

int fill_array_from_object_slot(void* storage, PyObject* ctype, PyObject* object) {
    const CTypeDescr* type = expect_kind(ctype, CTF_INDEXABLE);
    // The storage comes without its size, so no limit can be passed on. The size that
    // prepare_pointer_argument_slot gave for the same ctype and object is what makes it fit.
    return type && fill_array_from_object(static_cast<char*>(storage), *type, object, unknown_limit) ? 0 : -1;
}

}  // namespace

// The initializers must follow the order of the members in CApiTable. A member left out would be
// null without a compile error.
constexpr CApiTable c_api_table = {
    .unused = nullptr,
    .int8_from_object = integer_from_object<std::int8_t, int>,
    .uint8_from_object = integer_from_object<std::uint8_t, int>,
    .int16_from_object = integer_from_object<std::int16_t, int>,
    .uint16_from_object = integer_from_object<std::uint16_t, int>,
    .int32_from_object = integer_from_object<std::int32_t>,
    .uint32_from_object = integer_from_object<std::uint32_t>,
    .int64_from_object = integer_from_object<std::int64_t>,
    .uint64_from_object = integer_from_object<std::uint64_t>,
    .char_from_object = or_minus_one<char_from_object, int>,
    .pointer_to_object = pointer_to_object,
    .pointer_from_object = pointer_from_object_slot,
    .struct_layout_to_list = struct_layout_to_list,
    .restore_saved_errno = restore_saved_errno,
    .save_current_errno = save_current_errno,
    .char_to_object = char_to_object,
    .convert_to_object = reading_slot<convert_to_object>,
    .convert_from_object = convert_from_object_slot,
    .struct_copy_to_object = reading_slot<struct_copy_to_object>,
    .wchar_from_object = or_minus_one<wchar_from_object, wchar_t>,
    .wchar_to_object = wchar_to_object,
    .long_double_from_object = or_minus_one<long_double_from_object, long double>,
    .bool_from_object = bool_from_object,
    .prepare_pointer_argument = prepare_pointer_argument_slot,
    .fill_array_from_object = fill_array_from_object_slot,
};

}  // namespace backend
