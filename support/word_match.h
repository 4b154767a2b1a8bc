// Matching an argument against a table of words, of which any may be abbreviated. Where a table of values
// runs beside the words, words with equal values are synonyms.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace support {

// The results of matching that are no index.
inline constexpr std::ptrdiff_t word_invalid = -1;
inline constexpr std::ptrdiff_t word_ambiguous = -2;

// Refers to the tables, which must outlive it.
struct WordTable {
    explicit WordTable(std::span<const std::string_view> names)
        : words{names}, synonyms{[](std::size_t, std::size_t) { return false; }} {}

    template <class Values>
    WordTable(std::span<const std::string_view> names, const Values& values)
        : words{names}, synonyms{[&values](std::size_t a, std::size_t b) {
              return values[a] == values[b];
          }} {}

    std::span<const std::string_view> words;
    std::function<bool(std::size_t, std::size_t)> synonyms;
};

// Runs after a bad word has been reported. It exits with failure_exit_code until a program puts its own
// usage hint here.
extern void (*on_bad_argument)();

std::ptrdiff_t match_word(std::string_view word, const WordTable& table);

// `context` says what the word was given for.
void report_bad_word(const char* context, const char* word, std::ptrdiff_t problem);
void list_valid_words(const WordTable& table);

// Returns an index, or reports the word and calls `exit_function`; word_invalid should that return.
std::ptrdiff_t match_word_or_die(const char* context, const char* word, const WordTable& table,
                                 void (*exit_function)());

std::optional<std::string_view> word_for_value(const auto& value, std::span<const std::string_view> words,
                                               const auto& values) {
    const auto found = std::ranges::find(values, value);
    if (found == std::end(values)) return std::nullopt;
    return words[static_cast<std::size_t>(found - std::begin(values))];
}

}  // namespace support
