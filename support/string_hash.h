// Hashes of a text, as an index below a bucket count.
#pragma once

#include <bit>
#include <cstddef>
#include <string_view>

namespace support {

constexpr std::size_t string_hash_mul31(std::string_view text, std::size_t bucket_count) {
    std::size_t hash = 0;
    for (const char byte : text) hash = (hash * 31 + static_cast<unsigned char>(byte)) % bucket_count;
    return hash;
}

// Bytes from 128 on count as negative.
constexpr std::size_t string_hash_rotl9(std::string_view text, std::size_t bucket_count) {
    std::size_t hash = 0;
    for (const char byte : text) {
        hash = std::rotl(hash, 9) + static_cast<std::size_t>(static_cast<signed char>(byte));
    }
    return hash % bucket_count;
}

}  // namespace support
