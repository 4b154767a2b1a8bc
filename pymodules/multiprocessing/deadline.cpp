#include "pymodules/multiprocessing/deadline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pyapi/failure.h"

namespace mp {
namespace {

constexpr long nanoseconds_per_second = 1'000'000'000;

// Nothing if the clock does not go that far.
std::optional<timespec> add_seconds(timespec start, double seconds) {
    if (seconds >= static_cast<double>(std::numeric_limits<std::time_t>::max())) return std::nullopt;
    double whole = 0;
    const long nanoseconds = start.tv_nsec + std::lround(std::modf(seconds, &whole) * nanoseconds_per_second);

    timespec end{start.tv_sec + nanoseconds / nanoseconds_per_second, nanoseconds % nanoseconds_per_second};
    if (__builtin_add_overflow(end.tv_sec, static_cast<std::time_t>(whole), &end.tv_sec)) return std::nullopt;
    return end;
}

}  // namespace

std::optional<timespec> deadline_after(PyObject* timeout) {
    const double seconds = PyFloat_AsDouble(timeout);
    if (PyErr_Occurred()) return std::nullopt;
    if (std::isnan(seconds)) return py::fail(PyExc_ValueError, "timeout is not a number");
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) < 0) {
        PyErr_SetFromErrno(PyExc_OSError);
        return std::nullopt;
    }
    const std::optional<timespec> deadline = add_seconds(now, std::max(seconds, 0.0));
    if (!deadline) return py::fail(PyExc_OverflowError, "timeout is too large");
    return deadline;
}

}  // namespace mp
