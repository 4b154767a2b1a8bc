// Runs the constant-time checks on bytes marked undefined, so that valgrind reports every branch and address
// that depends on them. With an argument it runs an ordinary comparison instead, which must be reported.
#include "bindings/helpers/constant_time.h"

#include <valgrind/memcheck.h>

#include <algorithm>
#include <array>
#include <cstdint>

int main(int argc, char**) {
    std::array<std::uint8_t, 255> a{};
    std::array<std::uint8_t, 255> b{};
    VALGRIND_MAKE_MEM_UNDEFINED(a.data(), a.size());
    VALGRIND_MAKE_MEM_UNDEFINED(b.data(), b.size());

    if (argc > 1) return std::ranges::mismatch(a, b).in1 != a.end();
    for (const std::uint8_t length : std::to_array<std::uint8_t>({1, 16, 129, 255})) {
        bindings::Vorlash_constant_time_bytes_eq(a.data(), length, b.data(), length);
        bindings::Vorlash_check_pkcs7_padding(a.data(), length);
    }
}
