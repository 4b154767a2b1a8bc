// Words, numbers and answers from the user.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

#include "support/backup.h"
#include "support/unsigned_number.h"
#include "support/word_match.h"
#include "support/yes_answer.h"
#include "tests/support/scratch_folder.h"

namespace support {
namespace {

TEST(WordMatch, AnAbbreviationMustHaveOneMeaning) {
    constexpr std::array<std::string_view, 4> words{"colour", "color", "cold", "col"};
    constexpr std::array values{1, 1, 2, 3};
    const std::pair<const char*, std::ptrdiff_t> cases[] = {{"col", 3},           {"colo", 0},
                                                            {"colou", 0},         {"co", word_ambiguous},
                                                            {"", word_ambiguous}, {"colds", word_invalid}};
    for (const auto& [word, index] : cases) EXPECT_EQ(match_word(word, {words, values}), index) << word;
    EXPECT_EQ(match_word("colo", WordTable{words}), word_ambiguous);
    EXPECT_EQ(word_for_value(existing_backups, backup_words, backup_word_kinds), "existing");
    EXPECT_FALSE(word_for_value(4, words, values));
}

TEST(UnsignedNumber, ValueStatusAndEnd) {
    constexpr unsigned long untouched = 77;
    const struct {
        const char* text;
        const char* suffixes;
        strtoul_status status;
        unsigned long value;
        const char* rest;
    } cases[] = {
        {" +4294967296", "", conv_ok, 1UL << 32, ""},
        {"12x", nullptr, conv_ok, 12, "x"},
        {"12x", "k", conv_bad_suffix, 12, "x"},
        {"12x", "x", conv_bad_suffix, 12, "x"},
        {"12k", "kKM", conv_ok, 12288, ""},
        {"12kB", "kKM", conv_bad_suffix, 12288, "B"},
        {"12kB", "kKM0", conv_ok, 12000, ""},
        {"12MD", "kKM0", conv_ok, 12'000'000, ""},
        {"12kiB", "kKM0", conv_ok, 12288, ""},
        {"3b", "b", conv_ok, 1536, ""},
        {"w", "w", conv_ok, 2, ""},
        {"15E", "E", conv_ok, 15UL << 60, ""},
        {"16E", "E", conv_overflow, ULONG_MAX, ""},
        {"1Yx", "Y", conv_bad_suffix_overflow, ULONG_MAX, "x"},
        {"18446744073709551616", nullptr, conv_overflow, ULONG_MAX, ""},
        {"  -1", nullptr, conv_invalid, untouched, "  -1"},
        {"", "k", conv_invalid, untouched, ""},
        {"k", nullptr, conv_invalid, untouched, "k"},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.text);
        unsigned long value = untouched;
        const char* rest = nullptr;
        EXPECT_EQ(xstrtoul(expected.text, &rest, 10, value, expected.suffixes), expected.status);
        EXPECT_EQ(value, expected.value);
        EXPECT_STREQ(rest, expected.rest);
    }
}

using YesAnswer = InScratchFolder;

TEST_F(YesAnswer, IsOneLineWithOrWithoutItsNewline) {
    create("answers", "yes\nno\n\ny");
    std::FILE* const own_input = std::exchange(stdin, std::fopen("answers", "r"));
    for (const bool expected : {true, false, false, true, false}) EXPECT_EQ(read_yes_answer(), expected);
    std::fclose(std::exchange(stdin, own_input));
}

}  // namespace
}  // namespace support
