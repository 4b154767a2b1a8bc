/*
 * Recognizes and compares integers as text, by sign, then by count of significant digits, then
 * digit by digit, so that no size overflows.
 */
#include "expression-tester/integer_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tester {
namespace {

bool is_blank(char c) {
    // isblank is undefined for negative values other than EOF, which a plain char can hold.
    return std::isblank(static_cast<unsigned char>(c));
}

// Empty for zero.
std::string_view significant_digits(std::string_view number) {
    // For "-00" the search gives npos, from which substr would throw; min turns it into the end.
    return number.substr(std::min(number.find_first_not_of("-0"), number.size()));
}

bool is_negative(std::string_view number) {
    // "-0" is not negative, so it compares equal to "0".
    return number.starts_with('-') && !significant_digits(number).empty();
}

std::strong_ordering compare_magnitudes(std::string_view a, std::string_view b) {
    a = significant_digits(a);
    b = significant_digits(b);
    // Without leading zeros the longer number is larger, as 100 is against 99; at equal length,
    // text order is numeric order.
    return a.size() != b.size() ? a.size() <=> b.size() : a <=> b;
}

}  // namespace

std::optional<std::string_view> find_integer(std::string_view word) {
    while (!word.empty() && is_blank(word.front())) word.remove_prefix(1);
    while (!word.empty() && is_blank(word.back())) word.remove_suffix(1);

    const std::string_view digits = word.substr(word.starts_with('+') || word.starts_with('-') ? 1 : 0);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    return word.starts_with('-') ? word : digits;
}

std::strong_ordering compare_integer_strings(std::string_view a, std::string_view b) {
    if (is_negative(a) != is_negative(b)) {
        return is_negative(a) ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    // Of two negatives the larger magnitude is the lesser number: -7 against -3 compares 3 with 7.
    return is_negative(a) ? compare_magnitudes(b, a) : compare_magnitudes(a, b);
}

std::string_view u64_to_decimal(std::uint64_t value, DecimalBuffer& buffer) {
    return {buffer.data(), std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr};
}

}  // namespace tester
