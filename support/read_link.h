// Reading the target of a symbolic link, however long it is.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <span>

namespace support {

struct link_allocator {
    void* (*allocate)(std::size_t) = std::malloc;
    void* (*reallocate)(void*, std::size_t) = std::realloc;  // may be null
    void (*free)(void*) = std::free;
    void (*die)(std::size_t) = nullptr;  // is told the size that could not be had
};

struct ReleaseLinkTarget {
    void (*free)(void*) = nullptr;  // null for a caller's buffer
    void operator()(char* text) const;
};

// A NUL-terminated text; null after a failure, whose cause is in errno.
using LinkTarget = std::unique_ptr<char, ReleaseLinkTarget>;

// The form of readlinkat.
using read_link_fn = ssize_t (*)(int directory, const char* name, char* buffer, std::size_t size);

// The target lands in `buffer` if it fits, else in memory from the allocator.
LinkTarget read_link_into(int directory, const char* name, std::span<char> buffer,
                          const link_allocator& allocator, read_link_fn read_link);

LinkTarget read_link_at_alloc(int directory, const char* name);

// `size_hint` is the expected length, such as the link's st_size.
LinkTarget read_link_with_hint(const char* name, std::size_t size_hint);

// A read_link_fn for AT_FDCWD alone; any other directory aborts.
ssize_t read_link_cwd(int directory, const char* name, char* buffer, std::size_t size);

}  // namespace support
