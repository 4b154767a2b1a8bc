// SemLock: a recursive mutex or counting semaphore that processes share across fork.
#include "pyapi/method.h"

#include <fcntl.h>
#include <semaphore.h>
#include <structmember.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <memory>
#include <string>

#include "pyapi/failure.h"
#include "pyapi/lock.h"
#include "pyapi/static_type.h"
#include "pymodules/multiprocessing/deadline.h"
#include "pymodules/multiprocessing/exports.h"

namespace mp {
namespace {

enum Kind : int { KIND_RECURSIVE_MUTEX, KIND_SEMAPHORE };

// Only the semaphore is shared; each process has its own copy of the other fields.
struct SemLock {
    PyObject ob_base;
    sem_t* handle;
    unsigned long owner_thread;
    int acquire_count;
    int maxvalue;
    int kind;

    bool is_mine() const { return acquire_count > 0 && owner_thread == PyThread_get_thread_ident(); }

    // Wraps around: in a process that only acquires or only releases, the count has no bound.
    void add_to_count(int change) { __builtin_add_overflow(acquire_count, change, &acquire_count); }
};

struct CloseSemaphore {
    void operator()(sem_t* handle) const { sem_close(handle); }
};

using Semaphore = std::unique_ptr<sem_t, CloseSemaphore>;

PyObject* raise_from_errno() {
    return mp_SetError(nullptr, MP_ERR_STANDARD);
}

std::string next_semaphore_name() {
    static unsigned created = 0;
    return "/mp" + std::to_string(getpid()) + "-" + std::to_string(created++);
}

// The new object owns the handle, unless it could not be made.
PyObject* wrap_handle(PyTypeObject* type, sem_t* handle, int kind, int maxvalue) {
    auto* self = reinterpret_cast<SemLock*>(type->tp_alloc(type, 0));
    if (!self) return nullptr;
    self->handle = handle;
    self->kind = kind;
    self->maxvalue = maxvalue;
    return py::object(self);
}

PyObject* construct(PyTypeObject* type, PyObject* arguments, PyObject* keywords) {
    static const char* names[] = {"kind", "value", "maxvalue", nullptr};
    int kind = 0;
    int value = 0;
    int maxvalue = 0;
    if (!PyArg_ParseTupleAndKeywords(arguments, keywords, "iii", const_cast<char**>(names), &kind, &value,
                                     &maxvalue)) {
        return nullptr;
    }
    if (kind != KIND_RECURSIVE_MUTEX && kind != KIND_SEMAPHORE) {
        return py::fail(PyExc_ValueError, "unrecognized kind");
    }

    // The name goes at once, so that only children can reach the semaphore and it ends with the last of them.
    const std::string name = next_semaphore_name();
    sem_t* handle = sem_open(name.c_str(), O_CREAT | O_EXCL, 0600, static_cast<unsigned>(value));
    if (handle == SEM_FAILED) return raise_from_errno();
    Semaphore semaphore{handle};
    if (sem_unlink(name.c_str()) < 0) return raise_from_errno();

    PyObject* self = wrap_handle(type, handle, kind, maxvalue);
    if (self) std::ignore = semaphore.release();
    return self;
}

PyObject* rebuild(PyTypeObject* type, PyObject* arguments) {
    unsigned long handle = 0;
    int kind = 0;
    int maxvalue = 0;
    if (!PyArg_ParseTuple(arguments, "kii", &handle, &kind, &maxvalue)) return nullptr;
    return wrap_handle(type, reinterpret_cast<sem_t*>(handle), kind, maxvalue);
}

void destroy(PyObject* self) {
    const Semaphore semaphore{reinterpret_cast<SemLock*>(self)->handle};
    Py_TYPE(self)->tp_free(self);
}

// Returns 0 or an errno. Other threads run meanwhile.
int wait_once(sem_t* handle, bool block, const std::optional<timespec>& deadline) {
    const py::ReleasedLock released;
    const int result = !block     ? sem_trywait(handle)
                       : deadline ? sem_timedwait(handle, &*deadline)
                                  : sem_wait(handle);
    return result == 0 ? 0 : errno;
}

// True, False or an exception. A signal ends the wait only if its handler raises.
PyObject* take_semaphore(SemLock& self, bool block, const std::optional<timespec>& deadline) {
    int error = 0;
    do {
        error = wait_once(self.handle, block, deadline);
    } while (error == EINTR && PyErr_CheckSignals() == 0);

    if (error == EAGAIN || error == ETIMEDOUT) Py_RETURN_FALSE;
    if (error != 0) {
        errno = error;
        return mp_SetError(nullptr, error == EINTR ? MP_ERR_ALREADY_SET : MP_ERR_STANDARD);
    }
    self.add_to_count(1);
    self.owner_thread = PyThread_get_thread_ident();
    Py_RETURN_TRUE;
}

PyObject* acquire(SemLock* self, PyObject* arguments, PyObject* keywords) {
    static const char* names[] = {"block", "timeout", nullptr};
    int block = 1;
    PyObject* timeout = Py_None;
    if (!PyArg_ParseTupleAndKeywords(arguments, keywords, "|iO", const_cast<char**>(names), &block,
                                     &timeout)) {
        return nullptr;
    }
    if (self->kind == KIND_RECURSIVE_MUTEX && self->is_mine()) {
        self->add_to_count(1);
        Py_RETURN_TRUE;
    }
    std::optional<timespec> deadline;
    if (timeout != Py_None) {
        deadline = deadline_after(timeout);
        if (!deadline) return nullptr;
    }
    return take_semaphore(*self, block != 0, deadline);
}

PyObject* release(SemLock* self, PyObject* /*ignored*/) {
    const bool recursive = self->kind == KIND_RECURSIVE_MUTEX;
    if (recursive && !self->is_mine()) {
        return py::fail(PyExc_AssertionError, "attempt to release recursive lock not owned by thread");
    }
    if (!recursive) {
        // Only catches the caller's own mistake: another process may still post before we do.
        int value = 0;
        if (sem_getvalue(self->handle, &value) < 0) return raise_from_errno();
        if (value >= self->maxvalue) {
            return py::fail(PyExc_ValueError, "semaphore or lock released too many times");
        }
    }
    const bool still_held = recursive && self->acquire_count > 1;
    if (!still_held && sem_post(self->handle) < 0) return raise_from_errno();
    self->add_to_count(-1);
    Py_RETURN_NONE;
}

PyObject* count(SemLock* self, PyObject* /*unused*/) {
    return PyLong_FromLong(self->acquire_count);
}

PyObject* is_mine(SemLock* self, PyObject* /*unused*/) {
    return PyBool_FromLong(self->is_mine());
}

PyObject* get_value(SemLock* self, PyObject* /*unused*/) {
    int value = 0;
    if (sem_getvalue(self->handle, &value) < 0) return raise_from_errno();
    return PyLong_FromLong(std::max(value, 0));  // POSIX lets a negative value count the waiters.
}

PyObject* is_zero(SemLock* self, PyObject* /*unused*/) {
    int value = 0;
    if (sem_getvalue(self->handle, &value) < 0) return raise_from_errno();
    return PyBool_FromLong(value == 0);
}

PyObject* after_fork(SemLock* self, PyObject* /*unused*/) {
    self->acquire_count = 0;
    Py_RETURN_NONE;
}

PyMethodDef methods[] = {
    py::method<acquire>("acquire", METH_VARARGS | METH_KEYWORDS, "acquire the semaphore/lock"),
    py::method<release>("release", METH_NOARGS, "release the semaphore/lock"),
    py::method<acquire>("__enter__", METH_VARARGS | METH_KEYWORDS, "enter the semaphore/lock"),
    py::method<release>("__exit__", METH_VARARGS, "exit the semaphore/lock"),
    py::method<count>("_count", METH_NOARGS,
                      "num of `acquire()`s minus num of `release()`s for this process"),
    py::method<is_mine>("_is_mine", METH_NOARGS, "whether the lock is owned by this thread"),
    py::method<get_value>("_get_value", METH_NOARGS, "get the value of the semaphore"),
    py::method<is_zero>("_is_zero", METH_NOARGS, "returns whether semaphore has value zero"),
    py::method<rebuild>("_rebuild", METH_VARARGS | METH_CLASS, ""),
    py::method<after_fork>("_after_fork", METH_NOARGS, "rezero the net acquisition count after fork()"),
    {},
};

static_assert(sizeof(sem_t*) == sizeof(unsigned long), "the handle is shown as an unsigned long");

PyMemberDef members[] = {
    {"handle", T_ULONG, offsetof(SemLock, handle), READONLY, ""},
    {"kind", T_INT, offsetof(SemLock, kind), READONLY, ""},
    {"maxvalue", T_INT, offsetof(SemLock, maxvalue), READONLY, ""},
    {},
};

PyTypeObject describe_type() {
    PyTypeObject type = py::static_type<SemLock>("_multiprocessing.SemLock", Py_TPFLAGS_BASETYPE);
    type.tp_doc = "Semaphore/Mutex type";
    type.tp_new = py::guarded<construct>;
    type.tp_dealloc = destroy;
    type.tp_methods = methods;
    type.tp_members = members;
    return type;
}

}  // namespace
}  // namespace mp

PyTypeObject SemLockType = mp::describe_type();
