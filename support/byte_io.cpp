#include "support/byte_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <numeric>

namespace support {
namespace {

constexpr std::size_t default_block_size = 8192;

// Some drivers refuse a count that does not fit an int.
constexpr std::size_t largest_safe_count = INT_MAX / default_block_size * default_block_size;

template <class Byte>
ssize_t transfer_once(auto system_call, int descriptor, std::span<Byte> bytes) {
    while (true) {
        const ssize_t count = system_call(descriptor, bytes.data(), bytes.size());
        if (count >= 0) return count;
        if (errno == EINVAL && bytes.size() > largest_safe_count) {
            bytes = bytes.first(largest_safe_count);
        } else if (errno != EINTR) {
            return count;
        }
    }
}

template <class Byte>
std::size_t transfer_all(auto once, int descriptor, std::span<Byte> bytes, int error_for_no_progress) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = once(descriptor, bytes.subspan(done));
        if (count == 0) errno = error_for_no_progress;
        if (count <= 0) break;
        done += static_cast<std::size_t>(count);
    }
    return done;
}

}  // namespace

ssize_t read_once_retry(int descriptor, std::span<std::byte> buffer) {
    return transfer_once(read, descriptor, buffer);
}

ssize_t write_once_retry(int descriptor, std::span<const std::byte> data) {
    return transfer_once(write, descriptor, data);
}

std::size_t read_all_bytes(int descriptor, std::span<std::byte> buffer) {
    return transfer_all(read_once_retry, descriptor, buffer, 0);
}

std::size_t write_all_bytes(int descriptor, std::span<const std::byte> data) {
    return transfer_all(write_once_retry, descriptor, data, ENOSPC);
}

void advise_fd(int descriptor, off_t offset, off_t length, int advice) {
    posix_fadvise(descriptor, offset, length, advice);
}

void advise_stream(std::FILE* stream, int advice) {
    if (stream) advise_fd(fileno(stream), 0, 0, advice);
}

std::size_t block_size_lcm(std::size_t a, std::size_t b, std::size_t maximum) {
    if (a == 0) return std::min(b != 0 ? b : default_block_size, maximum);
    if (b != 0) {
        const std::size_t factor = a / std::gcd(a, b);
        if (factor <= maximum / b) return factor * b;
    }
    return std::min(a, maximum);
}

}  // namespace support
