#include "support/word_match.h"

#include <cstdio>
#include <cstdlib>

#include "support/program.h"
#include "support/quote.h"
#include "support/report.h"

namespace support {

void (*on_bad_argument)() = [] { std::exit(failure_exit_code); };

std::ptrdiff_t match_word(std::string_view word, const WordTable& table) {
    const auto exact = std::ranges::find(table.words, word);
    if (exact != table.words.end()) return exact - table.words.begin();

    std::optional<std::size_t> first;
    for (std::size_t index = 0; index < table.words.size(); ++index) {
        if (!table.words[index].starts_with(word)) continue;
        if (!first) {
            first = index;
        } else if (!table.synonyms(*first, index)) {
            return word_ambiguous;
        }
    }
    return first ? static_cast<std::ptrdiff_t>(*first) : word_invalid;
}

void report_bad_word(const char* context, const char* word, std::ptrdiff_t problem) {
    report_failure(0, problem == word_invalid ? "invalid argument %s for %s" : "ambiguous argument %s for %s",
                   word, context);
}

void list_valid_words(const WordTable& table) {
    std::fputs(translate("Valid arguments are:"), stderr);
    for (std::size_t index = 0; index < table.words.size(); ++index) {
        const bool same_line = index > 0 && table.synonyms(index - 1, index);
        std::fprintf(stderr, same_line ? ", %s" : "\n  - %s", quote_for_msg_len(table.words[index]));
    }
    std::fputc('\n', stderr);
}

std::ptrdiff_t match_word_or_die(const char* context, const char* word, const WordTable& table,
                                 void (*exit_function)()) {
    const std::ptrdiff_t match = match_word(word, table);
    if (match >= 0) return match;
    report_bad_word(context, word, match);
    list_valid_words(table);
    exit_function();
    return word_invalid;
}

}  // namespace support
