/*
 * Checks quoting by comparing exact results for each kind of quoting, then by having a real shell
 * turn quoted text back into its bytes. Further tests cover short buffers, reused result slots,
 * changed defaults and errno. The locale, the default settings and the slots are shared by the
 * whole process, so tests that touch them rely on the fixture to reset them afterwards.
 */
#include "support/quote.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <vector>

namespace support {
namespace {

using namespace std::literals;

// Texts holding a NUL need the sv suffix, since a plain literal converted to a view ends at its
// first NUL.
struct Case {
    quote_settings settings;
    std::string_view text;
    std::string_view quoted;
};

void expect_quoted(std::initializer_list<Case> cases) {
    for (const auto& [settings, text, quoted] : cases) {
        EXPECT_EQ(quote_to_new_string_len(text, settings), quoted);
    }
}

quote_settings with_colon(quote_kind kind) {
    quote_settings settings{kind};
    set_char_quoted(':', true, settings);
    return settings;
}

// The reset runs even when a failed ASSERT leaves a test early. Strings held in slots must not be
// used after it.
class Quote : public testing::Test {
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        default_quote_settings = {};
        quote_slots_free();
    }
};

// A few results depend on position. "#" and "{" are harmless inside a word, yet "#x" and a lone
// "{" need quotes. A NUL is written \0, but as \000 before the digit 1, because \01 would read
// back as one character. With ">>" as the closing mark, only the full pair is escaped, not the
// single ">".
TEST_F(Quote, EachKindInTheCLocale) {
    expect_quoted({
        {{quote_literal}, "a\n\0'\xE9"sv, "a\n\0'\xE9"sv},
        {{quote_literal, quote_drop_nul}, "a\0b"sv, "ab"},
        {{quote_shell}, "x#y~{}@%", "x#y~{}@%"},
        {{quote_shell}, "", "''"},
        {{quote_shell}, "#x", "'#x'"},
        {{quote_shell}, "{", "'{'"},
        {{quote_shell}, "it's", R"('it'\''s')"},
        {{quote_shell_always}, "a", "'a'"},
        {{quote_c}, "\a\b\f\n\r\t\v\\\"'\x7F", R"("\a\b\f\n\r\t\v\\\"'\177")"},
        {{quote_c}, "?\?=", "\"?\?=\""},
        {{quote_c, quote_split_trigraphs}, "?\?=?\?x?\?", "\"?\"\"?=?\?x?\?\""},
        {{quote_c_maybe}, R"(a b\c)", R"(a b\c)"},
        {{quote_c_maybe}, R"(a\"b)", R"("a\\\"b")"},
        {{quote_escape}, "\0a\0001\""sv, R"(\0a\0001")"},
        {{quote_locale}, "it's \xE9", R"('it\'s \351')"},
        {{quote_locale, quote_omit_outer}, "a b", "a b"},
        {{quote_locale, quote_omit_outer}, "a\tb", R"('a\tb')"},
        {{quote_clocale}, "it's", R"("it's")"},
        {{quote_custom, 0, {}, "<<", ">>"}, "a>b>>", R"(<<a>b\>>>>)"},
        {with_colon(quote_literal), "a:b", "a:b"},
        {with_colon(quote_escape), "a:b", R"(a\:b)"},
        {with_colon(quote_shell), "a:b", "'a:b'"},
        {with_colon(quote_c_maybe), "a:b", R"("a:b")"},
    });
}

// Invalid, cut-off or unprintable sequences are escaped byte by byte, as U+0080 becomes \302\200,
// while the shell kind passes invalid bytes through.
TEST_F(Quote, MultibyteCharacters) {
    ASSERT_TRUE(std::setlocale(LC_ALL, "C.UTF-8"));
    expect_quoted({
        {{quote_clocale}, "é’", R"(‘é\’’)"},
        {{quote_escape}, "\xFFé\xC2\x80", R"(\377é\302\200)"},
        {{quote_escape}, "a\xE2\x80", R"(a\342\200)"},
        {{quote_shell}, "é\xFF\xE2\x80", "é\xFF\xE2\x80"},
    });
}

std::string output_of(const std::string& command) {
    std::string output;
    std::FILE* shell = popen(command.c_str(), "r");
    // Keeping c as an int tells the byte 0xFF apart from EOF.
    for (int c = std::getc(shell); c != EOF; c = std::getc(shell)) output += static_cast<char>(c);
    EXPECT_EQ(pclose(shell), 0);
    return output;
}

TEST_F(Quote, AShellReadsBackTheOriginalBytes) {
    std::vector<std::string> texts{"", "$(echo no)", "''\\", "é ’", "\xE2'", "/*"};
    // Zero is left out because a shell argument can't contain it. Each other byte is tried alone,
    // first and last.
    for (int byte = 1; byte <= UCHAR_MAX; ++byte) {
        const std::string c(1, static_cast<char>(byte));
        texts.insert(texts.end(), {c, c + "a", "a" + c});
    }
    for (const char* locale : {"C", "C.UTF-8"}) {
        ASSERT_TRUE(std::setlocale(LC_ALL, locale));
        // The shell's printf repeats its format for every argument, so each text comes back
        // followed by a NUL, which marks where it ended.
        std::string command = R"(printf '%s\0')";
        std::string expected;
        for (const std::string& text : texts) {
            for (const quote_kind kind : {quote_shell, quote_shell_always}) {
                command.append(" ").append(quote_as_kind_len(kind, text));
                expected += text + '\0';
            }
        }
        EXPECT_EQ(output_of(command), expected) << locale;
    }
}

TEST_F(Quote, AShortBufferIsNotOverrun) {
    std::string buffer = "......";
    // The result is the full length without the terminator, 5 for 'a b', even when only three
    // bytes fit. In that case no NUL is written either, and the fourth byte keeps its dot.
    EXPECT_EQ(quote_to_buffer({buffer.data(), 3}, "a b", {quote_shell}), 5U);
    EXPECT_EQ(buffer, "'a ...");
    EXPECT_EQ(quote_to_buffer(buffer, "a b", {quote_shell}), 5U);
    EXPECT_EQ(buffer, "'a b'\0"sv);
}

TEST_F(Quote, SlotsAreIndependentAndGrow) {
    const char* first = quote_for_msg("a");
    const char* second = quote_for_msg_slot(1, "b");
    // Jumping to slot 40 must leave the strings already handed out for earlier slots intact.
    EXPECT_STREQ(quote_default_slot_len(40, "c\0d"sv), "cd");
    EXPECT_STREQ(first, "'a'");
    // Going from 5000 back down to 3 shows that a short result keeps no tail of a longer one.
    for (const std::size_t length : {255U, 256U, 5000U, 3U}) {
        const std::string text(length, 'x');
        EXPECT_EQ(quote_default_len(text), text);
    }
    EXPECT_STREQ(second, "'b'");
}

TEST_F(Quote, ShorthandsStartFromTheDefaultsAndLeaveThemAlone) {
    set_quote_kind(quote_escape);
    EXPECT_FALSE(set_char_quoted('b', true));
    EXPECT_STREQ(quote_with_colon("a:b"), R"(a\:\b)");
    EXPECT_STREQ(quote_custom_marks("[", "]", "b]"), R"([\b\]])");
    // Neither ":" nor "]" is escaped here, so the extra characters of the two shorthands did not
    // reach the defaults, whereas "b" still is.
    EXPECT_STREQ(quote_default("a:b]"), R"(a:\b])");
}

TEST_F(Quote, KeepsErrno) {
    // Decoding the byte 0xFF fails in UTF-8 and can set errno, which the quoting must hide from
    // its caller.
    ASSERT_TRUE(std::setlocale(LC_ALL, "C.UTF-8"));
    errno = EXDEV;
    quote_for_msg("\xFF");
    quote_to_new_string("\xFF");
    EXPECT_EQ(errno, EXDEV);
}

}  // namespace
}  // namespace support
