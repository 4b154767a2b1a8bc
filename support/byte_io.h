// Reads and writes that survive signals, and what makes them fast.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <span>

namespace support {

// One transfer, with the result of read() or write().
ssize_t read_once_retry(int descriptor, std::span<std::byte> buffer);
ssize_t write_once_retry(int descriptor, std::span<const std::byte> data);

// The number of bytes transferred. After a short count errno has the cause, which is 0 for end of file.
std::size_t read_all_bytes(int descriptor, std::span<std::byte> buffer);
std::size_t write_all_bytes(int descriptor, std::span<const std::byte> data);

// Tell the kernel how a file will be read; `advice` is a POSIX_FADV_ value. The stream may be null.
void advise_fd(int descriptor, off_t offset, off_t length, int advice);
void advise_stream(std::FILE* stream, int advice);

// A size of at most `maximum` that suits two block sizes, of which 0 means unknown: their least common
// multiple if possible, else the first.
std::size_t block_size_lcm(std::size_t a, std::size_t b, std::size_t maximum);

}  // namespace support
