// The module of the constant-time comparison.
#include "bindings/core/binding.h"
#include "bindings/helpers/constant_time.h"

namespace bindings {
namespace {

using Secret = Pointer<const std::uint8_t*, 0>;

// Makes a Python module out of the constant-time comparison and a setup method. The predicate here
// goes into the binding, which evaluates it on the converted arguments and refuses the call before
// the function could read through a null pointer. It mirrors the function's own conditions: with
// unequal or zero lengths no byte is read, so null is allowed there, and the two have to change
// together.
bool reads_null(const std::uint8_t* a, std::size_t a_length, const std::uint8_t* b, std::size_t b_length) {
    return a_length == b_length && a_length != 0 && !(a && b);
}

// The empty entry marks the end of the table for the interpreter, so new bindings go before it.
constinit PyMethodDef methods[] = {
    bind<"Vorlash_constant_time_bytes_eq", Vorlash_constant_time_bytes_eq, UInt8(Secret, Size, Secret, Size),
         reads_null>(),
    setup_method(),
    {},
};

}  // namespace
}  // namespace bindings

// The interpreter looks for PyInit_ followed by the module's name, so the name in this symbol and
// the string passed below have to stay the same.
PyMODINIT_FUNC PyInit__Vorlash_tundrel_1bf7e579x4f158fee() {
    return bindings::create_module("_Vorlash_tundrel_1bf7e579x4f158fee", bindings::methods);
}
