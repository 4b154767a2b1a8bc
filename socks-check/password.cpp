#include "socks-check/password.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <numeric>
#include <string>
#include <utility>

namespace socks {
namespace {

// What may stand between a key, its sign and its value: the reader's blanks, and the white space that no one
// sees, such as the line's end, CR LF too.
constexpr std::string_view white_space = " \t\r\n\v\f";
constexpr std::string_view assignment_signs = "=:";

// A misspelt key may end in more than one place: "default_pa = x" reads as well with " =" as a typo of "ss".
// So it ends somewhere from `shortest` to `longest`.
struct KeyEnd {
    std::size_t shortest;
    std::size_t longest;
};

std::string lower_case(std::string_view text) {
    std::string lower{text};
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::size_t skip(std::string_view characters, std::string_view line, std::size_t position) {
    return std::min(line.find_first_not_of(characters, position), line.size());
}

bool is_assignment_sign(std::string_view line, std::size_t position) {
    return position < line.size() && assignment_signs.find(line[position]) != std::string_view::npos;
}

using Column = std::array<std::size_t, password_key.size() + 1>;
using Columns = std::array<Column, 3>;   // for the last three characters, the newest first
using Characters = std::array<char, 2>;  // the last two, the newest first

// Stands for a character of more than one byte, which matches no character of the key.
constexpr char wide_character = '\0';

bool is_continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// A UTF-8 sequence is one character, and so one typo. Continuation bytes beyond the longest sequence are
// characters of their own, so that no key takes more than max_misspelt_key_size bytes.
std::size_t character_size(std::string_view line, std::size_t position) {
    std::size_t size = 1;
    if (static_cast<unsigned char>(line[position]) < 0xC0) return size;
    while (size < max_character_size && position + size < line.size() &&
           is_continuation(line[position + size])) {
        ++size;
    }
    return size;
}

// For each start of the key, the fewest edits that turn it into some text that ends with `character`, from
// the same for the characters before. Two characters swapped are one edit, and may have one more added or
// left out between them; no other swap is within the typos allowed.
Column next_column(const Columns& before, const Characters& previous, char character) {
    Column now{};  // 0: the key may start anywhere
    for (std::size_t i = 1; i < now.size(); ++i) {
        // Whether the character of the key that comes `back` places before its i-th is `c`.
        const auto key_has = [i](std::size_t back, char c) {
            return i > back && password_key[i - 1 - back] == c;
        };
        const std::size_t replaced = before[0][i - 1] + (key_has(0, character) ? 0 : 1);
        std::size_t fewest = std::min({replaced, before[0][i] + 1, now[i - 1] + 1});
        if (key_has(1, character) && key_has(0, previous[0])) fewest = std::min(fewest, before[1][i - 2] + 1);
        if (key_has(2, character) && key_has(0, previous[0])) fewest = std::min(fewest, before[1][i - 3] + 2);
        if (key_has(1, character) && key_has(0, previous[1])) fewest = std::min(fewest, before[2][i - 2] + 2);
        now[i] = fewest;
    }
    return now;
}

// The key as written, not cut into words, since digits, punctuation and blanks are typos like any other.
// After each character, the fewest edits that turn the key into some text ending there (Sellers' search);
// the key ends where that count is lowest, in the first stretch where it is within the typos allowed.
std::optional<KeyEnd> find_misspelt_key(std::string_view line) {
    Column empty_text{};
    std::iota(empty_text.begin(), empty_text.end(), 0);
    Columns before{empty_text, empty_text, empty_text};
    Characters previous{wide_character, wide_character};
    std::optional<KeyEnd> end;
    std::size_t fewest = 0;
    for (std::size_t position = 0; position < line.size();) {
        const std::size_t size = character_size(line, position);
        const char character = size == 1 ? line[position] : wide_character;
        before = {next_column(before, previous, character), before[0], before[1]};
        previous = {character, previous[0]};
        position += size;

        const std::size_t here = before[0].back();
        if (here > max_password_key_typos) {
            if (end) break;
            continue;
        }
        if (!end || here < fewest) {
            end = KeyEnd{position, position};
            fewest = here;
        } else if (here == fewest) {
            end->longest = position;
        }
    }
    return end;
}

// Where the first hint at a password in a word ends: "pas", or "pass" if it is that (so that the hint ends
// with the key in "default_passhunter2"), or "pw".
std::size_t end_of_hint(std::string_view word) {
    const std::size_t pas = word.find("pas");
    const std::size_t pw = word.find("pw");
    if (pw < pas) return pw + 2;
    if (pas == std::string_view::npos) return std::string_view::npos;
    return pas + (word.substr(pas).starts_with("pass") ? 4 : 3);
}

// A word in a key's position with "pas" or "pw" in it. A mere hint counts only where a key is expected:
// a value such as bypass.example.org is no secret. Such a key is a name, so a digit or a sign ends it. The
// sign may follow in the part of the line still to come.
std::optional<KeyEnd> find_hinted_key(std::string_view line, LineGoesOn goes_on) {
    constexpr std::string_view name_characters = "abcdefghijklmnopqrstuvwxyz_";
    const std::size_t first_equals = line.find('=');
    for (std::size_t start = line.find_first_of(name_characters); start != std::string_view::npos;) {
        const std::size_t end = skip(name_characters, line, start);
        const std::size_t hint = end_of_hint(line.substr(start, end - start));
        const std::size_t after = skip(white_space, line, end);
        const bool sign_may_follow =
            is_assignment_sign(line, after) || (after == line.size() && goes_on == LineGoesOn::yes);
        const bool key_expected = start < first_equals || sign_may_follow;
        if (hint != std::string_view::npos && key_expected) return KeyEnd{start + hint, end};
        start = line.find_first_of(name_characters, end);
    }
    return std::nullopt;
}

// Past the white space and the sign that follow the key's longest reading, if a value comes after them.
// Otherwise the key may have run into its value, which then begins after its shortest reading. Either way all
// the rest of the line counts as the value, trailing blanks too. The end of the line is no value, and nor is
// a comment, unless a sign puts it where the value goes (a password may begin with "#").
std::size_t find_value(std::string_view line, KeyEnd key) {
    std::size_t position = skip(white_space, line, key.longest);
    const bool signed_value = is_assignment_sign(line, position);
    if (signed_value) position = skip(white_space, line, position + 1);
    const bool value_follows = position < line.size() && (signed_value || line[position] != '#');
    return position > key.longest && value_follows ? position : key.shortest;
}

}  // namespace

std::optional<std::size_t> find_password(std::string_view line, LineGoesOn goes_on) {
    const std::string lower = lower_case(line);
    std::optional<std::size_t> value;
    for (const std::optional<KeyEnd>& key : {find_misspelt_key(lower), find_hinted_key(lower, goes_on)}) {
        if (key) value = std::min(value.value_or(lower.size()), find_value(lower, *key));
    }
    return value;
}

}  // namespace socks
