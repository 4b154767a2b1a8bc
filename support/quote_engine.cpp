/*
 * Quotes a text by the rules of a kind, writes as much as fits and returns the full length.
 * style_of reduces the kind and options to a few traits, and a Quoter then walks the text once,
 * character by character. If the marks were to be left out and something needs them, the pass
 * gives up, and quote_engine starts over with marks, overwriting what was written. Since positions
 * are counted even past the end of the output, a call with an empty span measures.
 */
#include "support/quote_engine.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <optional>

#include "support/locale_charset.h"
#include "support/program.h"

namespace support {
namespace {

constexpr bool is_one_of(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

// Not the locale's case rules, which differ for ASCII letters in some languages.
bool equals_in_any_case(std::string_view name, std::string_view upper_case) {
    return std::ranges::equal(name, upper_case, {},
                              [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
}

// What a kind comes down to.
struct Style {
    quote_kind kind;  // the kind whose rules apply, and under which the outer marks are always written
    bool escapes = false;
    bool omit_marks = false;
    std::string_view open_mark{};
    std::string_view close_mark{};
};

Style style_of(const quote_settings& settings) {
    const quote_kind kind = settings.kind;
    const bool omit = settings.option_bits & quote_omit_outer;
    switch (kind) {
        case quote_literal: return {kind};
        case quote_escape: return {kind, true};
        case quote_shell:
        // The shell kind is shell-always that first tries to do without marks; c-maybe stands to c
        // in the same way.
        case quote_shell_always: return {quote_shell_always, false, omit || kind == quote_shell, "'", "'"};
        case quote_c:
        case quote_c_maybe: return {quote_c, true, omit || kind == quote_c_maybe, "\"", "\""};
        case quote_locale:
        case quote_clocale:
            return {kind, true, omit, locale_quote_mark("`", kind), locale_quote_mark("'", kind)};
        case quote_custom: return {kind, true, omit, settings.open_quote, settings.close_quote};
    }
    std::abort();
}

struct Character {
    std::string_view bytes;
    bool printable;
};

// The character at the start of a text, in the locale's encoding, with any shift sequences around it.
Character first_character(std::string_view text) {
    if (MB_CUR_MAX == 1) return {text.substr(0, 1), std::isprint(static_cast<unsigned char>(text[0])) != 0};

    constexpr auto invalid = static_cast<std::size_t>(-1);
    constexpr auto incomplete = static_cast<std::size_t>(-2);
    // Starts in the initial shift state, and the loop ends only when that state is reached again,
    // so a character is not cut off inside a shift sequence.
    std::mbstate_t state{};
    std::size_t length = 0;
    bool printable = true;
    do {
        wchar_t wide{};
        const std::size_t step = std::mbrtowc(&wide, text.data() + length, text.size() - length, &state);
        if (step == 0) break;
        // Takes at least one byte, so that the walk moves on past an invalid one.
        if (step == invalid) return {text.substr(0, std::max<std::size_t>(length, 1)), false};
        // A sequence cut off by the end of the text counts as one unprintable character: a final
        // E2 82 in UTF-8 comes out as \342\202 where the style escapes. It stops at a NUL, which
        // quote_next handles itself.
        if (step == incomplete) return {text.substr(0, text.find('\0', length)), false};
        printable = printable && std::iswprint(static_cast<std::wint_t>(wide));
        length += step;
    } while (!std::mbsinit(&state));
    return {text.substr(0, length), printable};
}

// One pass over a text.
class Quoter {
public:
    Quoter(std::span<char> out, std::string_view text, const quote_settings& settings, const Style& style)
        : out_{out}, text_{text}, rest_{text}, settings_{settings}, style_{style} {}

    // The quoted length, or nothing if the marks were to be omitted and the text turns out to need them.
    std::optional<std::size_t> run() {
        if (!style_.omit_marks) put(style_.open_mark);
        while (!rest_.empty() && !gave_up()) rest_.remove_prefix(quote_next());
        // An empty word without marks would vanish from a shell command, so it becomes ''.
        if (for_shell() && length_ == 0) needs_marks_ = true;
        if (gave_up()) return std::nullopt;

        if (!style_.omit_marks) put(style_.close_mark);
        // The NUL is not counted. If the length reaches the size of the output, none is written,
        // and the caller can tell by comparing the two.
        if (length_ < out_.size()) out_[length_] = '\0';
        return length_;
    }

private:
    // Quotes what comes next and returns the number of bytes that this took.
    std::size_t quote_next() {
        constexpr std::string_view controls = "\a\b\f\n\r\t\v";
        constexpr std::string_view control_letters = "abfnrtv";

        const char c = rest_.front();
        // Must come before the branches below, some of which write the character without noting
        // that it needs marks.
        if (at_close_mark() || (for_shell() && is_special_to_shell(c))) needs_marks_ = true;

        if (at_trigraph()) return quote_trigraph();
        if (c == '\0') {
            quote_nul();
        } else if (c == '\\' && style_.escapes) {
            quote_backslash();
        } else if (is_one_of(c, controls) && style_.escapes) {
            // The two strings run in parallel: a newline is at index 3 in one, its n at index 3 in
            // the other.
            put_escaped(control_letters[controls.find(c)]);
        } else if (c == '\'' && for_shell()) {
            // Nothing can be escaped within single quotes, so this closes them, adds an escaped
            // quote and reopens them: it's becomes 'it'\''s'.
            put("'\\''");
        } else if (c >= ' ' && c <= '~' && c != '@') {
            put_byte(c);
        } else {
            return quote_character(first_character(rest_));
        }
        return 1;
    }

    void quote_nul() {
        if (style_.escapes) {
            // Three digits, where a digit that follows would else join the escape.
            const bool digit_follows = rest_.size() > 1 && is_one_of(rest_[1], "0123456789");
            put_escaped('0');
            if (digit_follows) put("00");
        } else if (!(settings_.option_bits & quote_drop_nul)) {
            put_byte('\0');
        }
    }

    // Without marks around it a text is read as it stands, so a backslash needs no escape.
    void quote_backslash() {
        if (style_.omit_marks && !style_.close_mark.empty()) {
            // put_escaped would set needs_marks_ and force a second pass.
            put('\\');
        } else {
            put_escaped('\\');
        }
    }

    std::size_t quote_trigraph() {
        needs_marks_ = true;
        put("?\"\"?");
        put_byte(rest_[2]);
        return 3;
    }

    std::size_t quote_character(const Character& character) {
        const auto [bytes, printable] = character;
        if (style_.escapes && !printable) {
            // Each byte gets its own escape, so the original bytes can be restored whatever the
            // encoding.
            for (const char byte : bytes) put_octal(static_cast<unsigned char>(byte));
        } else if (bytes.size() == 1) {
            // Only single bytes are looked up in extra_quoted; longer characters skip that test.
            put_byte(bytes.front());
        } else {
            // A shell that does not know the encoding takes these trailing bytes for themselves.
            if (for_shell() && bytes.find_first_of("[\\^`|", 1) != std::string_view::npos) {
                needs_marks_ = true;
            }
            // Reached when the closing mark is itself a multibyte character, such as the one used
            // for UTF-8; quote_next has already noted the need for marks.
            if (at_close_mark()) put('\\');
            put(bytes);
        }
        return bytes.size();
    }

    bool gave_up() const { return style_.omit_marks && needs_marks_; }
    bool for_shell() const { return style_.kind == quote_shell_always; }

    bool is_special_to_shell(char c) const {
        // These matter only at the start of a word: #a needs marks, a#b does not.
        if (is_one_of(c, "#~")) return rest_.size() == text_.size();
        // A brace counts only when it is the whole text.
        if (is_one_of(c, "{}")) return text_.size() == 1;
        return is_one_of(c, " \t\n\r!\"$&'()*;<=>?[\\^`|");
    }

    bool at_close_mark() const {
        // Every text starts with an empty mark, so without the second test a style without marks
        // would match everywhere.
        return style_.escapes && !style_.close_mark.empty() && rest_.starts_with(style_.close_mark);
    }

    bool at_trigraph() const {
        return style_.kind == quote_c && (settings_.option_bits & quote_split_trigraphs) &&
               rest_.size() > 2 && rest_.starts_with("??") && is_one_of(rest_[2], "!'()-/<=>");
    }

    void put_byte(char c) {
        const bool extra = settings_.extra_quoted[static_cast<unsigned char>(c)];
        // Within shell marks an extra byte needs nothing more. While marks are omitted, escaping
        // it makes the pass give up: with the colon as an extra byte, the shell kind turns a:b
        // into 'a:b'.
        if (at_close_mark() || (extra && (style_.escapes || style_.omit_marks))) {
            put_escaped(c);
        } else {
            put(c);
        }
    }

    void put_octal(unsigned char byte) {
        // Yields one of three octal digits: for E9 the shifts 6, 3 and 0 give 3, 5 and 1, so \351.
        // With the full three digits, a digit that follows cannot join the escape.
        const auto digit = [byte](int shift) { return static_cast<char>('0' + (byte >> shift & 7)); };
        put_escaped(digit(6));
        put(digit(3));
        put(digit(0));
    }

    void put_escaped(char c) {
        // A backslash escape is read as such only between marks. For styles that do not omit marks
        // the flag has no effect.
        needs_marks_ = true;
        put('\\');
        put(c);
    }

    void put(std::string_view bytes) {
        for (const char c : bytes) put(c);
    }

    void put(char c) {
        if (length_ < out_.size()) out_[length_] = c;
        ++length_;
    }

    std::span<char> out_;
    std::string_view text_;
    std::string_view rest_;
    const quote_settings& settings_;
    Style style_;
    std::size_t length_ = 0;
    bool needs_marks_ = false;
};

}  // namespace

std::size_t quote_engine(std::span<char> out, std::string_view text, const quote_settings& settings) {
    const Style style = style_of(settings);
    if (const auto length = Quoter{out, text, settings, style}.run()) return *length;

    quote_settings with_marks = settings;
    // The reduced kind and the cleared option together keep the marks from being omitted again, so
    // the second call cannot give up and the recursion ends there.
    with_marks.kind = style.kind;
    with_marks.option_bits &= ~quote_omit_outer;
    // The marks now do the work of the extra bytes: with a blank as an extra byte, c-maybe gives
    // "a b" without a backslash.
    with_marks.extra_quoted.reset();
    return quote_engine(out, text, with_marks);
}

const char* locale_quote_mark(const char* key, quote_kind kind) {
    const char* translation = translate(key);
    // A catalog without an entry returns the key itself; only then is the mark chosen by character
    // set.
    if (std::string_view{translation} != key) return translation;

    const bool opening = *key == '`';
    const std::string_view charset = locale_charset_name();
    if (equals_in_any_case(charset, "UTF-8")) return opening ? "\xE2\x80\x98" : "\xE2\x80\x99";
    if (equals_in_any_case(charset, "GB18030")) return opening ? "\xA1\xAE" : "\xA1\xAF";
    // For other character sets the opening and closing marks are the same.
    return kind == quote_clocale ? "\"" : "'";
}

}  // namespace support
