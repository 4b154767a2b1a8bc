// Writes a text so that blanks, control characters and undecodable bytes can be told apart in one line.
#pragma once

#include <bitset>
#include <climits>
#include <cstddef>
#include <span>
#include <string_view>

namespace support {

enum class quote_kind {
    quote_literal,       // unchanged
    quote_shell,         // 'a b' where a shell needs it
    quote_shell_always,  // 'a'
    quote_c,             // "a\n"
    quote_c_maybe,       // "a\n" where something must be escaped
    quote_escape,        // a\n
    quote_locale,        // the locale's marks, else 'a\n'
    quote_clocale,       // the locale's marks, else "a\n"
    quote_custom,        // the marks of the settings
};
using enum quote_kind;

// Leaves out NUL bytes, in the kinds that cannot escape them.
inline constexpr unsigned quote_drop_nul = 1;
// Leaves out the outer marks while nothing in the text needs them.
inline constexpr unsigned quote_omit_outer = 2;
// Breaks up what a C compiler would read as a trigraph; for quote_c only.
inline constexpr unsigned quote_split_trigraphs = 4;

struct quote_settings {
    quote_kind kind = quote_literal;
    unsigned option_bits = 0;
    std::bitset<UCHAR_MAX + 1> extra_quoted{};  // bytes that get a backslash, or call for the outer marks
    const char* open_quote = nullptr;           // for quote_custom; not owned
    const char* close_quote = nullptr;
};

// Returns the length of the whole quoted text and writes as much of it as fits, with a terminating NUL if
// there is room. An empty `out` only measures.
std::size_t quote_engine(std::span<char> out, std::string_view text, const quote_settings& settings);

// The locale's opening mark for the key "`", or its closing mark for the key "'".
const char* locale_quote_mark(const char* key, quote_kind kind);

}  // namespace support
