#include "support/read_link.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "support/saved_errno.h"

namespace support {
namespace {

constexpr std::size_t usual_size = 1024;
constexpr std::size_t largest_size = std::size_t{SSIZE_MAX} + 1;

class LinkReader {
public:
    LinkReader(int directory, const char* name, const link_allocator& allocator, read_link_fn read_link)
        : directory_{directory}, name_{name}, allocator_{allocator}, read_link_{read_link} {}

    LinkTarget read_into(std::span<char> buffer) const {
        if (fill(buffer)) return LinkTarget{buffer.data()};
        return errno == ERANGE ? read_allocated(doubled(buffer.size())) : nullptr;
    }

    // Costs one allocation of the exact size for all but very long targets.
    LinkTarget read_through_stack() const {
        std::array<char, usual_size> buffer;
        LinkTarget target = read_into(buffer);
        if (target.get() != buffer.data()) return target;
        const std::size_t size = std::strlen(buffer.data()) + 1;
        LinkTarget copy = allocate(size);
        if (copy) std::copy_n(buffer.data(), size, copy.get());
        return copy;
    }

    LinkTarget read_allocated(std::size_t size) const {
        for (;; size = doubled(size)) {
            LinkTarget target = allocate(size);
            if (!target) return nullptr;
            if (fill({target.get(), size})) return shrunk(std::move(target), size);
            if (errno != ERANGE) return nullptr;
            if (size == largest_size) {
                errno = ENAMETOOLONG;
                return nullptr;
            }
        }
    }

private:
    static std::size_t doubled(std::size_t size) { return std::min(size, largest_size / 2) * 2; }

    // Fails with ERANGE when the buffer is too small.
    bool fill(std::span<char> buffer) const {
        const ssize_t result = read_link_(directory_, name_, buffer.data(), buffer.size());
        if (result < 0) return false;
        const auto length = static_cast<std::size_t>(result);
        if (length >= buffer.size()) {
            errno = ERANGE;
            return false;
        }
        buffer[length] = '\0';
        return true;
    }

    LinkTarget own(void* block) const { return {static_cast<char*>(block), {allocator_.free}}; }

    LinkTarget allocate(std::size_t size) const {
        LinkTarget block = own(allocator_.allocate(size));
        if (block) return block;
        if (allocator_.die) allocator_.die(size);
        errno = ENOMEM;
        return nullptr;
    }

    LinkTarget shrunk(LinkTarget target, std::size_t size) const {
        const std::size_t needed = std::strlen(target.get()) + 1;
        if (needed == size || !allocator_.reallocate) return target;
        char* const larger = target.release();
        void* const smaller = allocator_.reallocate(larger, needed);
        return own(smaller ? smaller : larger);
    }

    int directory_;
    const char* name_;
    link_allocator allocator_;
    read_link_fn read_link_;
};

}  // namespace

void ReleaseLinkTarget::operator()(char* text) const {
    const SavedErrno saved;
    if (free) free(text);
}

LinkTarget read_link_into(int directory, const char* name, std::span<char> buffer,
                          const link_allocator& allocator, read_link_fn read_link) {
    const LinkReader reader{directory, name, allocator, read_link};
    return buffer.empty() ? reader.read_through_stack() : reader.read_into(buffer);
}

LinkTarget read_link_at_alloc(int directory, const char* name) {
    return read_link_into(directory, name, {}, {}, readlinkat);
}

LinkTarget read_link_with_hint(const char* name, std::size_t size_hint) {
    return LinkReader{AT_FDCWD, name, {}, read_link_cwd}.read_allocated(std::min(size_hint, usual_size) + 1);
}

ssize_t read_link_cwd(int directory, const char* name, char* buffer, std::size_t size) {
    if (directory != AT_FDCWD) std::abort();
    return readlink(name, buffer, size);
}

}  // namespace support
