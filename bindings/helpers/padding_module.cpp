// The module of the constant-time padding check.
#include "bindings/core/binding.h"
#include "bindings/helpers/constant_time.h"

namespace bindings {
namespace {

using Block = Pointer<const std::uint8_t*, 0>;

// Makes a Python module out of the padding check and a setup method. The binding calls this
// predicate after converting the arguments and before calling the check, so a null block of
// nonzero length is refused rather than read. A null block of length zero is let through, because
// the check returns 0 for it without reading.
bool reads_null(const std::uint8_t* block, std::uint8_t block_length) {
    return block_length != 0 && !block;
}

constinit PyMethodDef methods[] = {
    bind<"Vorlash_check_pkcs7_padding", Vorlash_check_pkcs7_padding, UInt8(Block, UInt8), reads_null>(),
    setup_method(),
    {},
};

}  // namespace
}  // namespace bindings

// This symbol and the string below both carry the module's name and have to be changed together,
// or the import cannot find its entry point.
PyMODINIT_FUNC PyInit__Vorlash_tundrel_67ae6899xc1767c5a() {
    return bindings::create_module("_Vorlash_tundrel_67ae6899xc1767c5a", bindings::methods);
}
