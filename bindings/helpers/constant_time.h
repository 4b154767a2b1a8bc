// Checks whose running time and memory accesses depend on lengths, but not on the bytes.
#pragma once

#include "bindings/core/export.h"

#include <cstddef>
#include <cstdint>

namespace bindings {

// 1 if the strings are equal, else 0. Strings of different lengths are not read.
VORLASH_EXPORT std::uint8_t Vorlash_constant_time_bytes_eq(const std::uint8_t* a, std::size_t a_length,
                                                           const std::uint8_t* b, std::size_t b_length);

// 1 if the block ends in valid PKCS#7 padding, else 0.
VORLASH_EXPORT std::uint8_t Vorlash_check_pkcs7_padding(const std::uint8_t* block, std::uint8_t block_length);

}  // namespace bindings
