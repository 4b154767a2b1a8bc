#include "support/unsigned_number.h"

#include <cassert>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace support {
namespace {

// Multiplies by `factor`, `power` times.
struct Multiplier {
    std::string_view letters;
    unsigned long factor;
    int power;
};

// Stands for 1024 or 1000, as the text after the letter decides.
constexpr unsigned long kilo = 0;

constexpr Multiplier multipliers[] = {
    {"b", 512, 1},   {"B", 1024, 1},  {"c", 1, 1},    {"w", 2, 1},    {"kK", kilo, 1}, {"mM", kilo, 2},
    {"gG", kilo, 3}, {"tT", kilo, 4}, {"P", kilo, 5}, {"E", kilo, 6}, {"Z", kilo, 7},  {"Y", kilo, 8},
};

bool contains(std::string_view letters, char letter) {
    return letters.find(letter) != std::string_view::npos;
}

// Advances `rest` past a multiplier, if it begins with one that is allowed.
std::optional<Multiplier> take_multiplier(const char*& rest, std::string_view allowed) {
    if (!contains(allowed, *rest)) return std::nullopt;
    for (Multiplier multiplier : multipliers) {
        if (!contains(multiplier.letters, *rest)) continue;
        ++rest;
        const std::string_view unit = contains(allowed, '0') ? rest : "";
        const bool decimal = unit.starts_with('B') || unit.starts_with('D');
        if (decimal) rest += 1;
        if (unit.starts_with("iB")) rest += 2;
        if (multiplier.factor == kilo) multiplier.factor = decimal ? 1000 : 1024;
        return multiplier;
    }
    return std::nullopt;
}

// False after an overflow.
bool scale(unsigned long& value, const Multiplier& multiplier) {
    for (int step = 0; step < multiplier.power; ++step) {
        if (__builtin_mul_overflow(value, multiplier.factor, &value)) {
            value = ULONG_MAX;
            return false;
        }
    }
    return true;
}

bool is_negative(const char* text) {
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    return *text == '-';
}

}  // namespace

strtoul_status xstrtoul(const char* text, const char** end, int base, unsigned long& value,
                        const char* suffixes) {
    assert(0 <= base && base <= 36);
    const char* own_end = nullptr;
    const char*& rest = end ? *end : own_end;
    rest = text;
    if (is_negative(text)) return conv_invalid;

    errno = 0;
    const unsigned long number = std::strtoul(text, const_cast<char**>(&rest), base);
    const bool has_digits = rest != text;
    if (has_digits ? errno != 0 && errno != ERANGE : !suffixes || !contains(suffixes, *text)) {
        return conv_invalid;
    }
    bool overflow = errno == ERANGE;
    value = has_digits ? number : 1;

    if (suffixes) {
        const auto multiplier = take_multiplier(rest, suffixes);
        if (multiplier && !scale(value, *multiplier)) overflow = true;
        if (*rest != '\0') return overflow ? conv_bad_suffix_overflow : conv_bad_suffix;
    }
    return overflow ? conv_overflow : conv_ok;
}

}  // namespace support
