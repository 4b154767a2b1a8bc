// Allocation from the C heap that ends the program instead of failing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <type_traits>

namespace support {

struct FreeBlock {
    void operator()(void* block) const { std::free(block); }
};

// Owns an array from malloc. Its elements are neither constructed nor destroyed.
template <class T>
using Block = std::unique_ptr<T[], FreeBlock>;

// Reports "memory exhausted" and ends the process with failure_exit_code.
[[noreturn]] void die_memory_exhausted();

// Resizes a block, which may be empty, to `size` bytes. A size of 0 frees it.
template <class T>
void realloc_or_die(Block<T>& block, std::size_t size) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (block && size == 0) return block.reset();
    block.reset(static_cast<T*>(std::realloc(block.release(), size)));
    if (!block && size != 0) die_memory_exhausted();
}

template <class T>
void realloc_array_or_die(Block<T>& block, std::size_t count) {
    if (count > SIZE_MAX / sizeof(T)) die_memory_exhausted();
    realloc_or_die(block, count * sizeof(T));
}

// Grows a block by half and updates `count`. An empty block gets `count` elements, or a few if that is 0.
template <class T>
void grow_array_or_die(Block<T>& block, std::size_t& count) {
    constexpr std::size_t first_size = 64;
    if (block) {
        if (count >= SIZE_MAX / 3 * 2 / sizeof(T)) die_memory_exhausted();
        count += (count + 1) / 2;
    } else if (count == 0) {
        count = std::max<std::size_t>(first_size / sizeof(T), 1);
    }
    realloc_array_or_die(block, count);
}

inline void grow_bytes_or_die(Block<std::byte>& block, std::size_t& count) {
    grow_array_or_die(block, count);
}

// May be empty when `count` is 0.
template <class T>
Block<T> alloc_array_or_die(std::size_t count) {
    Block<T> block;
    realloc_array_or_die(block, count);
    return block;
}

// Never empty, whatever the count.
template <class T>
Block<T> calloc_or_die(std::size_t count) {
    Block<T> block{static_cast<T*>(std::calloc(count, sizeof(T)))};
    if (!block) die_memory_exhausted();
    return block;
}

Block<std::byte> alloc_or_die(std::size_t size);
Block<std::byte> alloc_zeroed_or_die(std::size_t size);
Block<char> alloc_chars_or_die(std::size_t count);
Block<std::byte> dup_bytes_or_die(std::span<const std::byte> source);
Block<char> dup_string_or_die(const char* text);

}  // namespace support
