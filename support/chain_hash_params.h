// When a chain_hash grows or shrinks, and to how many buckets.
#pragma once

#include <cstddef>
#include <optional>

namespace support {

struct chain_hash_params {
    float shrink_at = 0.0F;  // the share of buckets in use below which the table shrinks
    float shrink_by = 1.0F;
    float grow_at = 0.8F;  // the share above which it grows
    float grow_by = 1.414F;
    bool size_is_buckets = false;  // else a size counts the entries to make room for

    // Whether the thresholds lie far enough apart for a table not to resize back and forth.
    bool valid() const;

    bool too_full(std::size_t buckets_used, std::size_t bucket_count) const;
    bool too_empty(std::size_t buckets_used, std::size_t bucket_count) const;

    // These are absent when the result would be too large.
    std::optional<std::size_t> bucket_count_for(std::size_t size) const;
    std::optional<std::size_t> scaled_size(std::size_t bucket_count, float factor) const;
};

inline constexpr chain_hash_params default_chain_hash_params;

inline void chain_hash_params_reset(chain_hash_params& params) {
    params = default_chain_hash_params;
}

// The first prime from `candidate` on, and at least 11; SIZE_MAX if there is none.
std::size_t chain_hash_next_prime(std::size_t candidate);

}  // namespace support
