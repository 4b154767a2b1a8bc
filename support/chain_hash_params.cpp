#include "support/chain_hash_params.h"

#include <algorithm>
#include <cstdint>

namespace support {
namespace {

constexpr std::size_t most_buckets = SIZE_MAX / sizeof(void*);

// Holds every size exactly.
long double extended(std::size_t size) {
    return static_cast<long double>(size);
}

std::optional<std::size_t> truncated(long double size) {
    if (size >= extended(SIZE_MAX) + 1) return std::nullopt;
    return static_cast<std::size_t>(size);
}

bool has_odd_divisor(std::size_t number) {
    for (std::size_t divisor = 3; divisor <= number / divisor; divisor += 2) {
        if (number % divisor == 0) return true;
    }
    return false;
}

}  // namespace

bool chain_hash_params::valid() const {
    constexpr float margin = 0.1F;
    return margin < grow_at && grow_at < 1 - margin && 1 + margin < grow_by && 0 <= shrink_at &&
           shrink_at + margin < shrink_by && shrink_by <= 1 && shrink_at + margin < grow_at;
}

bool chain_hash_params::too_full(std::size_t buckets_used, std::size_t bucket_count) const {
    return extended(buckets_used) > grow_at * extended(bucket_count);
}

bool chain_hash_params::too_empty(std::size_t buckets_used, std::size_t bucket_count) const {
    return extended(buckets_used) < shrink_at * extended(bucket_count);
}

std::optional<std::size_t> chain_hash_params::bucket_count_for(std::size_t size) const {
    const auto wanted = size_is_buckets ? size : truncated(extended(size) / grow_at);
    // Checked on both sides of the search, which takes seconds for numbers this large.
    if (!wanted || *wanted > most_buckets) return std::nullopt;
    const std::size_t count = chain_hash_next_prime(*wanted);
    if (count > most_buckets) return std::nullopt;
    return count;
}

std::optional<std::size_t> chain_hash_params::scaled_size(std::size_t bucket_count, float factor) const {
    return truncated(extended(bucket_count) * factor * (size_is_buckets ? 1 : grow_at));
}

std::size_t chain_hash_next_prime(std::size_t candidate) {
    candidate = std::max<std::size_t>(candidate, 10) | 1;
    while (candidate != SIZE_MAX && has_odd_divisor(candidate)) candidate += 2;
    return candidate;
}

}  // namespace support
