// The MD5 message digest of RFC 1321.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace md5 {

constexpr std::size_t block_size = 64;
constexpr std::size_t digest_size = 16;

using Digest = std::array<std::byte, digest_size>;
using Chain = std::array<std::uint32_t, 4>;

struct md5_context {
    std::uint64_t bit_length = 0;  // Of the blocks compressed so far.
    Chain chain{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::uint32_t fill = 0;
    std::array<std::byte, block_size> buffer{};
};

void md5_absorb(md5_context& context, std::span<const std::byte> bytes);

// Pads a copy, so that the caller's message can go on.
Digest md5_finish(md5_context context);

}  // namespace md5
