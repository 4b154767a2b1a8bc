/*
 * Byte and character versions of the allocation templates, built on alloc_array_or_die, so running
 * out of memory ends the process and callers have no failure to handle.
 */
#include "support/allocation.h"

#include <error.h>

#include <cstring>

#include "support/program.h"

namespace support {

void die_memory_exhausted() {
    error(failure_exit_code, 0, "%s", translate("memory exhausted"));
    std::abort();  // error() returns when the status is 0.
}

Block<std::byte> alloc_or_die(std::size_t size) {
    return alloc_array_or_die<std::byte>(size);
}

Block<std::byte> alloc_zeroed_or_die(std::size_t size) {
    Block<std::byte> block = alloc_or_die(size);
    // A size of 0 may come with an empty block; filling no bytes does not touch it.
    std::fill_n(block.get(), size, std::byte{});
    return block;
}

Block<char> alloc_chars_or_die(std::size_t count) {
    return alloc_array_or_die<char>(count);
}

Block<std::byte> dup_bytes_or_die(std::span<const std::byte> source) {
    Block<std::byte> copy = alloc_or_die(source.size());
    std::ranges::copy(source, copy.get());
    return copy;
}

Block<char> dup_string_or_die(const char* text) {
    // Counts the terminating null as well: "abc" takes 4 bytes.
    const std::size_t size = std::strlen(text) + 1;
    Block<char> copy = alloc_chars_or_die(size);
    std::copy_n(text, size, copy.get());
    return copy;
}

}  // namespace support
