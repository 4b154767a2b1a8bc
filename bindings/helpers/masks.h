// Comparisons of secret bytes that give a mask in place of a branch.
#pragma once

#include <cstdint>

namespace bindings {

// Keeps the optimiser from reasoning about a value, and so from turning masks back into branches.
inline std::uint32_t concealed(std::uint32_t value) {
    asm("" : "+r"(value));
    return value;
}

// All ones if a < b, else zero. The difference is wider than a byte, so that its sign is the borrow.
inline std::uint32_t mask_if_less(std::uint8_t a, std::uint8_t b) {
    return concealed(0U - ((concealed(a) - b) >> 31));
}

// 1 if no bit of the low byte is set, else 0.
inline std::uint8_t is_zero(std::uint32_t bits) {
    return mask_if_less(static_cast<std::uint8_t>(bits), 1) & 1;
}

}  // namespace bindings
