// Turns nesting that would overflow the stack into RecursionError.
#pragma once

#include "pyapi/python.h"

namespace backend {

// False, with the exception set, if the scope lies too deep.
class RecursionGuard {
public:
    explicit RecursionGuard(const char* where) : entered_{Py_EnterRecursiveCall(where) == 0} {}
    RecursionGuard(const RecursionGuard&) = delete;
    RecursionGuard& operator=(const RecursionGuard&) = delete;
    ~RecursionGuard() {
        if (entered_) Py_LeaveRecursiveCall();
    }

    explicit operator bool() const { return entered_; }

private:
    bool entered_;
};

}  // namespace backend
