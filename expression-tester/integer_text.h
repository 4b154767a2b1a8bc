// Integers of any size, kept as the text in which they were given.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace tester {

using DecimalBuffer = std::array<char, std::numeric_limits<std::uint64_t>::digits10 + 1>;

// The digits of a word, with their minus sign but without a plus sign or the blanks around them; nothing if
// the word is not an integer.
std::optional<std::string_view> find_integer(std::string_view word);

// Compares two results of find_integer or u64_to_decimal by value.
std::strong_ordering compare_integer_strings(std::string_view a, std::string_view b);

// The result lies in `buffer`.
std::string_view u64_to_decimal(std::uint64_t value, DecimalBuffer& buffer);

}  // namespace tester
