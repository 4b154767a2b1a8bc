// Executable memory for the closures through which C calls Python. Knows nothing of Python.
#pragma once

#include <ffi.h>

#include <cstddef>
#include <optional>

namespace backend {

// Grows and never shrinks. Has no lock of its own.
class ClosurePool {
public:
    // `status_file` is the process's status under /proc. It is read once, before the first mapping.
    explicit constexpr ClosurePool(const char* status_file) : status_file_{status_file} {}

    // Null if no memory can be mapped.
    ffi_closure* take();

    // The slot is the next to be taken.
    void give_back(ffi_closure* closure);

private:
    union Slot {
        ffi_closure closure;
        Slot* next_free;
    };

    void refill();

    const char* status_file_;
    Slot* free_ = nullptr;
    std::size_t pages_per_refill_ = 0;
    std::optional<bool> emulates_trampolines_;
};

// Guarded by the interpreter lock.
extern ClosurePool closure_pool;

}  // namespace backend
