// The owner of a view of another object's memory.
#pragma once

#include "pyapi/python.h"

#include <cstddef>
#include <span>

namespace py {

// Neither copied nor moved: a view may point into itself.
class Buffer {
public:
    Buffer() = default;
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    ~Buffer() { PyBuffer_Release(&view_); }

    // False, with an exception set, if the exporter cannot give the form that the PyBUF flags ask for.
    [[nodiscard]] bool acquire(PyObject* exporter, int flags) {
        return PyObject_GetBuffer(exporter, &view_, flags) == 0;
    }

    const Py_buffer& view() const { return view_; }

    // Only for a contiguous view.
    std::span<const std::byte> bytes() const {
        return {static_cast<const std::byte*>(view_.buf), static_cast<std::size_t>(view_.len)};
    }

private:
    Py_buffer view_{};
};

}  // namespace py
