// The owner of a reference to a Python object.
#pragma once

#include "pyapi/python.h"

#include <utility>

namespace py {

// Views any record that starts with the object header as a plain object.
template <class T>
PyObject* object(const T* record) {
    return reinterpret_cast<PyObject*>(const_cast<T*>(record));
}

// Owns one reference, or nothing. Adopts a new reference as the C API returns it, null included.
template <class T>
class Owned {
public:
    Owned() = default;
    explicit Owned(T* new_reference) : pointer_{new_reference} {}
    Owned(Owned&& other) noexcept : pointer_{other.release()} {}
    Owned& operator=(Owned&& other) noexcept {
        reset(other.release());
        return *this;
    }
    ~Owned() { Py_XDECREF(object(pointer_)); }

    // Takes a reference of its own to an object that is only borrowed.
    static Owned share(T* borrowed) {
        Py_XINCREF(object(borrowed));
        return Owned{borrowed};
    }

    explicit operator bool() const { return pointer_ != nullptr; }
    T* get() const { return pointer_; }
    T* operator->() const { return pointer_; }
    T& operator*() const { return *pointer_; }

    [[nodiscard]] T* release() { return std::exchange(pointer_, nullptr); }

    // The old object goes last, since its destructor may run code that looks at this owner.
    void reset(T* new_reference = nullptr) { Py_XDECREF(object(std::exchange(pointer_, new_reference))); }

private:
    T* pointer_ = nullptr;
};

using Ref = Owned<PyObject>;

}  // namespace py
