// The owner of a file descriptor.
#pragma once

#include <unistd.h>

#include <utility>

#include "support/saved_errno.h"

namespace support {

// Adopts what open() returns, a failure included.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int number) : number_{number} {}
    Descriptor(Descriptor&& other) noexcept : number_{other.release()} {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        const Descriptor replaced{std::exchange(number_, other.release())};
        return *this;
    }

    // Keeps errno, which may be on its way to a caller.
    ~Descriptor() {
        const SavedErrno saved;
        close();
    }

    explicit operator bool() const { return number_ >= 0; }
    int get() const { return number_; }
    int release() { return std::exchange(number_, -1); }

    // For callers that must know whether closing failed. Linux releases the descriptor even then.
    bool close() { return number_ < 0 || ::close(release()) == 0; }

private:
    int number_ = -1;
};

}  // namespace support
