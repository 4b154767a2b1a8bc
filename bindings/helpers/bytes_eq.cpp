// Compares two byte strings in constant time.
#include "bindings/helpers/constant_time.h"
#include "bindings/helpers/masks.h"

namespace bindings {

// Collects the differences of all byte pairs in one accumulator and turns it into 1 or 0 only
// after the last pair, so the place of a difference does not change the work done. Different
// lengths return at once and are thus not hidden. Two empty strings are equal, and neither pointer
// is read.
std::uint8_t Vorlash_constant_time_bytes_eq(const std::uint8_t* a, std::size_t a_length,
                                            const std::uint8_t* b, std::size_t b_length) {
    if (a_length != b_length) return 0;
    std::uint32_t mismatch = 0;
    // A set bit is never cleared again: 0x41 against 0x43 leaves 2 in the accumulator whatever
    // follows. Concealing the value on each round keeps the optimiser from leaving the loop once
    // it is nonzero.
    for (std::size_t i = 0; i < a_length; ++i) mismatch = concealed(mismatch | (a[i] ^ b[i]));
    return is_zero(mismatch);
}

}  // namespace bindings
