#include "socks-check/password.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <numeric>
#include <string>
#include <utility>

namespace socks {
namespace {

constexpr std::string_view name_characters = "abcdefghijklmnopqrstuvwxyz_";

// The nearest other key, default_user, is four edits away.
constexpr std::size_t max_typos = 2;

std::string lower_case(std::string_view text) {
    std::string lower{text};
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The Levenshtein distance, one row at a time.
std::size_t edits_from_password_key(std::string_view name) {
    std::array<std::size_t, password_key.size() + 1> row{};
    std::iota(row.begin(), row.end(), 0);
    for (const char c : name) {
        std::size_t diagonal = row[0]++;
        for (std::size_t i = 1; i < row.size(); ++i) {
            const std::size_t replaced = diagonal + (c == password_key[i - 1] ? 0 : 1);
            diagonal = std::exchange(row[i], std::min({replaced, row[i] + 1, row[i - 1] + 1}));
        }
    }
    return row.back();
}

// A mere hint counts only where a key is expected: a value such as bypass.example.org is no secret.
bool names_password(std::string_view name, bool key_expected) {
    if (key_expected && (contains(name, "pas") || contains(name, "pw"))) return true;
    return contains(name, password_key) || edits_from_password_key(name) <= max_typos;
}

std::size_t skip(std::string_view characters, std::string_view line, std::size_t position) {
    return std::min(line.find_first_not_of(characters, position), line.size());
}

std::size_t find_value(std::string_view line, std::size_t key_start, std::size_t key_end) {
    std::size_t position = skip(" \t", line, key_end);
    const bool assigns = position < line.size() && contains("=:", line.substr(position, 1));
    if (assigns) return skip(" \t", line, position + 1);
    if (position > key_end) return position;

    // Nothing separates key and value, so the name may have swallowed the start of the value.
    position = line.find(password_key, key_start);
    return position < key_end ? position + password_key.size() : key_end;
}

}  // namespace

std::optional<std::size_t> find_password(std::string_view line) {
    const std::string lower = lower_case(line);
    const std::size_t first_equals = lower.find('=');
    for (std::size_t start = lower.find_first_of(name_characters); start != std::string::npos;) {
        const std::size_t end = skip(name_characters, lower, start);
        const bool key_expected = start < first_equals || lower[skip(" \t", lower, end)] == '=';
        if (names_password(lower.substr(start, end - start), key_expected)) {
            return find_value(lower, start, end);
        }
        start = lower.find_first_of(name_characters, end);
    }
    return std::nullopt;
}

}  // namespace socks
