// Scopes without and with the interpreter lock.
#pragma once

#include "pyapi/python.h"

namespace py {

// Lets other threads run; the scope must not touch Python objects.
class ReleasedLock {
public:
    ReleasedLock() = default;
    ReleasedLock(const ReleasedLock&) = delete;
    ReleasedLock& operator=(const ReleasedLock&) = delete;

    // At shutdown the interpreter ends a daemon thread here by unwinding it, which must get through.
    ~ReleasedLock() noexcept(false) { PyEval_RestoreThread(state_); }

private:
    PyThreadState* state_ = PyEval_SaveThread();
};

// Holds the lock on any thread, also one that Python has never seen.
class HeldLock {
public:
    HeldLock() = default;
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock() { PyGILState_Release(state_); }

private:
    PyGILState_STATE state_ = PyGILState_Ensure();
};

}  // namespace py
