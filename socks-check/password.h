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

// The most bytes that a misspelt key can take: a typo may be a UTF-8 sequence of four.
constexpr std::size_t max_misspelt_key_size = password_key.size() + max_password_key_typos * 4;

// Where the value begins if the line names the password key, however badly it is spelt or punctuated, or runs
// the key into the value. Nothing tells where such a value ends, so all the rest of the line is secret.
std::optional<std::size_t> find_password(std::string_view line);

}  // namespace socks
