// Arithmetic on addresses and sizes that Python code chose, and blocks of such sizes.
#pragma once

#include "backend/python_support.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace backend {

// What every allocator here guarantees.
inline constexpr Py_ssize_t basic_alignment = alignof(std::max_align_t);

inline std::uintptr_t address_value(const void* address) {
    return reinterpret_cast<std::uintptr_t>(address);
}

// Wraps around as the machine does, where pointer arithmetic would be undefined.
inline char* advance(const char* address, Py_ssize_t count, Py_ssize_t item_size = 1) {
    const auto distance = static_cast<std::uintptr_t>(count) * static_cast<std::uintptr_t>(item_size);
    return reinterpret_cast<char*>(address_value(address) + distance);
}

// The first address from `address` on that is a multiple of the power of two `alignment`.
inline char* align_up(char* address, Py_ssize_t alignment) {
    return address + (-address_value(address) & static_cast<std::uintptr_t>(alignment - 1));
}

// Where `count` items end if they start at `offset`; OverflowError if that cannot be represented.
inline std::optional<Py_ssize_t> array_size(Py_ssize_t count, Py_ssize_t item_size, Py_ssize_t offset = 0) {
    Py_ssize_t size = 0;
    if (__builtin_mul_overflow(count, item_size, &size) || __builtin_add_overflow(size, offset, &size)) {
        return fail(PyExc_OverflowError, "array size would overflow a Py_ssize_t");
    }
    return size;
}

struct FreeBlock {
    void operator()(void* block) const { PyMem_RawFree(block); }
};

// Can be released without the interpreter lock.
template <class T>
using Block = std::unique_ptr<T[], FreeBlock>;

// Zero-filled; null with MemoryError on failure.
template <class T>
Block<T> allocate_block(std::size_t count) {
    // NOLINTNEXTLINE(bugprone-sizeof-expression): T may be a pointer
    Block<T> block{static_cast<T*>(PyMem_RawCalloc(count, sizeof(T)))};
    if (!block) PyErr_NoMemory();
    return block;
}

}  // namespace backend
