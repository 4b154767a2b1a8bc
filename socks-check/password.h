// Finds the password in a line that does not parse, so that a message can leave it out.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace socks {

constexpr std::string_view password_key = "default_pass";

// Characters added, dropped, changed or swapped with a neighbour, whatever they are. The nearest other key,
// default_user, is four away.
constexpr std::size_t max_password_key_typos = 2;

// A typo may be a UTF-8 sequence, which is one character and at most four bytes.
constexpr std::size_t max_character_size = 4;

// The most bytes that a misspelt key can take.
constexpr std::size_t max_misspelt_key_size =
    password_key.size() + max_password_key_typos * max_character_size;

// Whether the text ends its line, or is a piece of a longer one whose rest is still to come.
enum class LineGoesOn { no, yes };

// Where the value begins if the line names the password key, however badly it is spelt or punctuated, or runs
// the key into the value. Nothing tells where such a value ends, so all the rest of the line is secret. Where
// the line goes on, the rest may begin with a sign that makes the last word a key.
std::optional<std::size_t> find_password(std::string_view line, LineGoesOn goes_on = LineGoesOn::no);

}  // namespace socks
