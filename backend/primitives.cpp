#include "backend/primitives.h"

#include "backend/module_functions.h"
#include "backend/python_support.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace backend {
namespace {

struct Primitive {
    std::string_view name;
    Py_ssize_t size;
    Py_ssize_t alignment;
    unsigned flags;
    ffi_type* native;
};

// By the logarithm of their size.
constexpr ffi_type* signed_natives[] = {&ffi_type_sint8, &ffi_type_sint16, &ffi_type_sint32,
                                        &ffi_type_sint64};
constexpr ffi_type* unsigned_natives[] = {&ffi_type_uint8, &ffi_type_uint16, &ffi_type_uint32,
                                          &ffi_type_uint64};

template <class T>
constexpr Primitive integer(std::string_view name,
                            unsigned flags = std::is_signed_v<T> ? CTF_SIGNED_INT : CTF_UNSIGNED_INT) {
    static_assert(std::has_single_bit(sizeof(T)) && sizeof(T) <= 8, "the supported sizes are 1, 2, 4, 8");
    const auto& natives = (flags & CTF_SIGNED_INT) != 0 ? signed_natives : unsigned_natives;
    if (std::numeric_limits<T>::digits <= std::numeric_limits<long>::digits) flags |= CTF_FITS_LONG;
    return {name, sizeof(T), alignof(T), flags, natives[std::countr_zero(sizeof(T))]};
}

template <class T>
constexpr Primitive floating(std::string_view name, ffi_type& native, unsigned flags = CTF_FLOAT) {
    return {name, sizeof(T), alignof(T), flags, &native};
}

constexpr Primitive primitives[] = {
    integer<char>("char", CTF_CHAR),
    integer<short>("short"),
    integer<int>("int"),
    integer<long>("long"),
    integer<long long>("long long"),
    integer<signed char>("signed char"),
    integer<unsigned char>("unsigned char"),
    integer<unsigned short>("unsigned short"),
    integer<unsigned int>("unsigned int"),
    integer<unsigned long>("unsigned long"),
    integer<unsigned long long>("unsigned long long"),
    floating<float>("float", ffi_type_float),
    floating<double>("double", ffi_type_double),
    floating<long double>("long double", ffi_type_longdouble, CTF_FLOAT | CTF_LONG_DOUBLE),
    integer<wchar_t>("wchar_t", CTF_CHAR),
    integer<bool>("_Bool", CTF_UNSIGNED_INT | CTF_BOOL),
    integer<std::int8_t>("int8_t"),
    integer<std::uint8_t>("uint8_t"),
    integer<std::int16_t>("int16_t"),
    integer<std::uint16_t>("uint16_t"),
    integer<std::int32_t>("int32_t"),
    integer<std::uint32_t>("uint32_t"),
    integer<std::int64_t>("int64_t"),
    integer<std::uint64_t>("uint64_t"),
    integer<std::int_least8_t>("int_least8_t"),
    integer<std::uint_least8_t>("uint_least8_t"),
    integer<std::int_least16_t>("int_least16_t"),
    integer<std::uint_least16_t>("uint_least16_t"),
    integer<std::int_least32_t>("int_least32_t"),
    integer<std::uint_least32_t>("uint_least32_t"),
    integer<std::int_least64_t>("int_least64_t"),
    integer<std::uint_least64_t>("uint_least64_t"),
    integer<std::int_fast8_t>("int_fast8_t"),
    integer<std::uint_fast8_t>("uint_fast8_t"),
    integer<std::int_fast16_t>("int_fast16_t"),
    integer<std::uint_fast16_t>("uint_fast16_t"),
    integer<std::int_fast32_t>("int_fast32_t"),
    integer<std::uint_fast32_t>("uint_fast32_t"),
    integer<std::int_fast64_t>("int_fast64_t"),
    integer<std::uint_fast64_t>("uint_fast64_t"),
    integer<std::intptr_t>("intptr_t"),
    integer<std::uintptr_t>("uintptr_t"),
    integer<std::intmax_t>("intmax_t"),
    integer<std::uintmax_t>("uintmax_t"),
    integer<std::ptrdiff_t>("ptrdiff_t"),
    integer<std::size_t>("size_t"),
    integer<ssize_t>("ssize_t"),
};

}  // namespace

CTypeRef build_primitive_ctype(const char* name) {
    const Primitive* row = std::ranges::find(primitives, name, &Primitive::name);
    if (row == std::end(primitives)) return fail(PyExc_KeyError, "%s", name);

    CTypeRef type = new_ctype_object(row->name, row->flags);
    if (!type) return {};
    type->ct_size = row->size;
    type->ct_count_or_align = row->alignment;
    type->ct_native.primitive = row->native;
    return type;
}

PyObject* new_primitive_type(PyObject*, PyObject* arguments) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(arguments, "s:new_primitive_type", &name)) return nullptr;
    return to_python(build_primitive_ctype(name));
}

}  // namespace backend
