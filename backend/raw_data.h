// Reads and writes C scalars at addresses that need not be aligned.
#pragma once

#include "backend/python_support.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace backend {

// Bit-fields and widened results are reached through the first bytes of a wider integer.
static_assert(std::endian::native == std::endian::little);

template <class T>
T load(const void* address) {
    T value;
    std::memcpy(&value, address, sizeof(T));
    return value;
}

template <class T>
void store(void* address, T value) {
    std::memcpy(address, &value, sizeof(T));
}

inline std::int64_t read_raw_signed_data(const void* address, Py_ssize_t size) {
    switch (size) {
        case 1: return load<std::int8_t>(address);
        case 2: return load<std::int16_t>(address);
        case 4: return load<std::int32_t>(address);
        case 8: return load<std::int64_t>(address);
        default: fatal_error("read_raw_signed_data: bad integer size");
    }
}

inline std::uint64_t read_raw_unsigned_data(const void* address, Py_ssize_t size) {
    switch (size) {
        case 1: return load<std::uint8_t>(address);
        case 2: return load<std::uint16_t>(address);
        case 4: return load<std::uint32_t>(address);
        case 8: return load<std::uint64_t>(address);
        default: fatal_error("read_raw_unsigned_data: bad integer size");
    }
}

// Stores the low `size` bytes.
inline void write_raw_integer_data(void* address, std::uint64_t value, Py_ssize_t size) {
    switch (size) {
        case 1: return store(address, static_cast<std::uint8_t>(value));
        case 2: return store(address, static_cast<std::uint16_t>(value));
        case 4: return store(address, static_cast<std::uint32_t>(value));
        case 8: return store(address, value);
        default: fatal_error("write_raw_integer_data: bad integer size");
    }
}

inline double read_raw_float_data(const void* address, Py_ssize_t size) {
    switch (size) {
        case sizeof(float): return load<float>(address);
        case sizeof(double): return load<double>(address);
        default: fatal_error("read_raw_float_data: bad float size");
    }
}

inline void write_raw_float_data(void* address, Py_ssize_t size, double value) {
    switch (size) {
        case sizeof(float): return store(address, static_cast<float>(value));
        case sizeof(double): return store(address, value);
        default: fatal_error("write_raw_float_data: bad float size");
    }
}

// Clears the padding behind an 80-bit value, which would otherwise carry bytes of our stack.
inline void write_raw_long_double_data(void* address, long double value) {
    constexpr std::size_t significant = std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(value);
    std::memset(address, 0, sizeof(value));
    std::memcpy(address, &value, significant);
}

}  // namespace backend
