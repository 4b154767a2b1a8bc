// C functions and buffer exporters with known results, to exercise the backend without any library.
#include "backend/module_functions.h"
#include "backend/python_support.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <iterator>

namespace backend {
namespace {

template <class First, class Second>
struct Pair {
    First first;
    Second second;
};

template <class T, int Count>
struct Items {
    T items[Count];
};

using S7 = Pair<unsigned char, short>;
using S11 = Pair<int, int>;
using S12 = Items<double, 1>;
using S13 = Items<int, 3>;
using S14 = Items<float, 1>;
using S15 = Pair<float, int>;
using S16 = Pair<float, float>;
using S17 = Pair<int, float>;
using S22 = Items<int, 10>;

int* store_reduced(const int* value) {
    static int stored;
    stored = *value - 1000;
    return &stored;
}

// A zero weighs heavily, so that an argument that got lost shows in the sum.
int sum_variadic(int count, ...) {
    std::va_list arguments;
    va_start(arguments, count);
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        const int value = va_arg(arguments, int);
        sum += value != 0 ? value : -66666666;
    }
    va_end(arguments);
    return sum;
}

long double iterate_logistic_map(long double x, int steps) {
    for (int i = 0; i < steps; ++i) x = 4 * x - x * x;
    return x;
}

int weigh_ten(int a0, int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9) {
    return a0 + 2 * a1 + 4 * a2 + 8 * a3 + 16 * a4 + 32 * a5 + 64 * a6 + 128 * a7 + 256 * a8 + 512 * a9;
}

S22 subtract_items(S22 a, S22 b) {
    for (std::size_t i = 0; i < std::size(a.items); ++i) a.items[i] -= b.items[i];
    return a;
}

// For a function or a lambda.
void* address_of(auto function) {
    return reinterpret_cast<void*>(+function);
}

float as_float(int x) {
    return static_cast<float>(x);
}

// Null for an unknown number.
void* test_address(int number) {
    switch (number) {
        case 0: return address_of([](int x, int y) { return x + y; });
        case 1: return address_of([](int x, int y) { return x + y; });
        case 2: return address_of([](std::int64_t x, std::int64_t y) { return x + y; });
        case 3: return address_of([](float x, double y) { return x + y; });
        case 4: return address_of([](float x, double y) { return static_cast<float>(x + y); });
        case 5: return address_of([] { errno += 15; });
        case 6: return address_of(store_reduced);
        case 7: return address_of([](S7 s) { return s.first + s.second; });
        case 8: return stderr;
        case 9: return address_of(sum_variadic);
        case 10:
            return address_of([](int x) {
                return S7{static_cast<unsigned char>(x), static_cast<short>(x * x)};
            });
        case 11: return address_of([](int x) { return S11{x, x * x}; });
        case 12: return address_of([](int x) { return S12{{static_cast<double>(x)}}; });
        case 13: return address_of([](int x) { return S13{{x, x * x, x * x * x}}; });
        case 14: return address_of([](int x) { return S14{{as_float(x)}}; });
        case 15: return address_of([](int x) { return S15{as_float(x), x * x}; });
        case 16: return address_of([](int x) { return S16{as_float(x), -as_float(x)}; });
        case 17: return address_of([](int x) { return S17{x, as_float(x) * as_float(x)}; });
        case 18: return address_of([](const S17* p) { return p->first + static_cast<int>(p->second); });
        case 19: return address_of(iterate_logistic_map);
        case 20: return address_of([](const S7* p) { return static_cast<short>(p->first + p->second); });
        case 21: return address_of(weigh_ten);
        case 22: return address_of(subtract_items);
        case 23: return address_of([](const signed char* p) { return p ? *p * 1000 : -42; });
        default: return nullptr;
    }
}

int export_writable(PyObject* exporter, Py_buffer* view, int flags) {
    static char bytes[] = {'G', 'T', 'B'};
    return PyBuffer_FillInfo(view, exporter, bytes, sizeof(bytes), /*readonly=*/0, flags);
}

int export_read_only(PyObject* exporter, Py_buffer* view, int flags) {
    static char bytes[] = {'R', 'O', 'B'};
    return PyBuffer_FillInfo(view, exporter, bytes, sizeof(bytes), /*readonly=*/1, flags);
}

}  // namespace

PyObject* test_function(PyObject*, PyObject* arguments) {
    int number = 0;
    if (!PyArg_ParseTuple(arguments, "i:_testfunc", &number)) return nullptr;
    if (void* address = test_address(number)) return PyLong_FromVoidPtr(address);
    PyErr_SetNone(PyExc_ValueError);
    return nullptr;
}

PyObject* test_buffer(PyObject*, PyObject* arguments) {
    constexpr int writable = 8;
    constexpr int read_only = 16;

    PyTypeObject* type = nullptr;
    int flags = 0;
    if (!PyArg_ParseTuple(arguments, "O!i:_testbuff", &PyType_Type, &type, &flags)) return nullptr;
    if (!type->tp_as_buffer) {
        return fail(PyExc_TypeError, "type '%.200s' has no buffer procedures", type->tp_name);
    }

    // The type's release function goes too: it would be handed views that it never exported.
    if ((flags & writable) != 0) *type->tp_as_buffer = {export_writable, nullptr};
    if ((flags & read_only) != 0) *type->tp_as_buffer = {export_read_only, nullptr};
    Py_RETURN_NONE;
}

}  // namespace backend
