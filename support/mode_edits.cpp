/*
 * Compiles a mode text into a list of edits and replays such a list on a mode. A text that starts
 * with an octal digit becomes one edit of all bits; other text is cut at commas into clauses, and
 * each operator in a clause yields one edit. The parsing helpers share a view that they shorten as
 * they read, so what is left of it tells their caller whether a clause is finished. Edits are
 * applied in order, each to the mode that the ones before it left.
 */
#include "support/mode_edits.h"

#include <algorithm>
#include <charconv>

#include "support/file_status.h"

namespace support {
namespace {

constexpr mode_t read_bits = S_IRUSR | S_IRGRP | S_IROTH;
constexpr mode_t write_bits = S_IWUSR | S_IWGRP | S_IWOTH;

struct Letter {
    char letter;
    mode_t bits;
};

// Each class also owns one special bit. The letter s stands for both set-ID bits, and this mask is
// what cuts u+s down to S_ISUID.
constexpr Letter who_letters[] = {
    {'u', S_ISUID | S_IRWXU}, {'g', S_ISGID | S_IRWXG}, {'o', S_ISVTX | S_IRWXO}, {'a', ALLPERMS}};
constexpr Letter class_letters[] = {{'u', S_IRWXU}, {'g', S_IRWXG}, {'o', S_IRWXO}};
// X carries no bits of its own; take_action finds it again in the text it has read.
constexpr Letter permission_letters[] = {{'r', read_bits}, {'w', write_bits},  {'x', execute_bits},
                                         {'X', 0},         {'s', set_id_bits}, {'t', S_ISVTX}};

// Looks at the first byte only, so that parsing stays linear in the length of the text.
bool starts_with_any(std::string_view text, std::string_view bytes) {
    return !text.empty() && bytes.find(text.front()) != std::string_view::npos;
}

bool is_operator(char byte) {
    return byte == '=' || byte == '+' || byte == '-';
}

bool starts_with_octal(std::string_view text) {
    return starts_with_any(text, "01234567");
}

// The whole text must be the number.
std::optional<mode_t> octal_mode(std::string_view text) {
    mode_t mode = 0;
    const auto [end, problem] = std::from_chars(text.begin(), text.end(), mode, 8);
    // Overflow shows in `problem`; a byte that is no octal digit leaves `end` short, as the 8 in
    // 648 does.
    if (problem != std::errc{} || end != text.end() || mode > ALLPERMS) return std::nullopt;
    return mode;
}

mode_edit edit_of_all_bits(char op_char, mode_t mode) {
    return {op_char, edit_plain, ALLPERMS, mode, ALLPERMS};
}

// The take_ functions remove what they read from the front of the text.

std::optional<mode_t> take_letter(std::string_view& text, std::span<const Letter> letters) {
    for (const auto [letter, bits] : letters) {
        if (!text.starts_with(letter)) continue;
        text.remove_prefix(1);
        return bits;
    }
    return std::nullopt;
}

// Stops at the first byte outside the table. X yields a present 0, which does not end the loop; no
// letters at all give 0.
mode_t take_letters(std::string_view& text, std::span<const Letter> letters) {
    mode_t all = 0;
    while (const auto bits = take_letter(text, letters)) all |= *bits;
    return all;
}

std::optional<mode_edit> take_action(std::string_view& clause, mode_t who) {
    if (!starts_with_any(clause, "=+-")) return std::nullopt;
    const char op_char = clause.front();
    clause.remove_prefix(1);
    const std::string_view operand = clause;
    const auto edit = [&](mode_edit_kind kind, mode_t bits) {
        return mode_edit{op_char, kind, who, bits, who != 0 ? who & bits : bits};
    };

    if (starts_with_octal(operand)) {
        // An octal operand takes the whole rest of the clause, so nothing can follow it. It covers
        // all classes and is refused after who letters: =644 is valid, u=644 is not.
        clause = {};
        const auto mode = octal_mode(operand);
        if (!mode || who != 0) return std::nullopt;
        return edit_of_all_bits(op_char, *mode);
    }
    // A class letter stands alone. In u=gr the r is left over, and the next round rejects it for
    // want of an operator.
    if (const auto bits = take_letter(clause, class_letters)) return edit(edit_copy_class, *bits);
    const mode_t bits = take_letters(clause, permission_letters);
    // What the letters took is the operand less what remains of the clause. An empty operand is
    // valid: u= asks for no bits and so clears the class.
    const std::string_view letters = operand.substr(0, operand.size() - clause.size());
    return edit(letters.find('X') != std::string_view::npos ? edit_x_if_any : edit_plain, bits);
}

bool append_clause(std::vector<mode_edit>& edits, std::string_view clause) {
    const mode_t who = take_letters(clause, who_letters);
    // Runs at least once, so an empty clause, as after a trailing comma, is invalid. In u=r+x both
    // actions share the same `who`.
    do {
        const auto edit = take_action(clause, who);
        if (!edit) return false;
        edits.push_back(*edit);
    } while (!clause.empty());
    return true;
}

// On a directory, 755 names neither set-ID bit and leaves both as they are, 2755 names and sets
// S_ISGID, and 00755 names both and so clears them.
std::optional<std::vector<mode_edit>> parse_octal(std::string_view text) {
    const auto mode = octal_mode(text);
    if (!mode) return std::nullopt;
    mode_edit edit = edit_of_all_bits('=', *mode);
    // It takes a fifth digit to say that absent set-ID bits are meant.
    if (text.size() < 5) edit.named_bits &= *mode | ~set_id_bits;
    return std::vector{edit};
}

// What an edit asks for, for all three classes.
mode_t requested_bits(const mode_edit& edit, mode_t mode, bool is_directory) {
    if (edit.kind == edit_copy_class) {
        mode_t bits = 0;
        // A right that the class holds is spread over all three classes; the caller cuts it to the
        // target. For g=u on 0640, 0600 becomes 0666 and then 0060.
        for (const mode_t right : {read_bits, write_bits, execute_bits}) {
            if (mode & edit.perm_bits & right) bits |= right;
        }
        return bits;
    }
    // `mode` is the mode as edited so far: for a plain file, a-x,u+X adds nothing.
    const bool add_execute = edit.kind == edit_x_if_any && (is_directory || mode & execute_bits);
    return add_execute ? edit.perm_bits | execute_bits : edit.perm_bits;
}

}  // namespace

std::optional<std::vector<mode_edit>> parse_mode_spec(std::string_view text) {
    if (starts_with_octal(text)) return parse_octal(text);
    std::vector<mode_edit> edits;
    // Each edit uses up one operator, so the vector does not have to grow while parsing.
    edits.reserve(1 + static_cast<std::size_t>(std::ranges::count_if(text, is_operator)));
    while (true) {
        const std::size_t comma = text.find(',');
        if (!append_clause(edits, text.substr(0, comma))) return std::nullopt;
        if (comma == std::string_view::npos) return edits;
        text.remove_prefix(comma + 1);
    }
}

std::optional<std::vector<mode_edit>> mode_from_reference_file(const char* name) {
    const auto status = file_status(name);
    if (!status) return std::nullopt;
    // All bits count as named, so even a directory takes over the set-ID bits.
    return std::vector{edit_of_all_bits('=', status->st_mode & ALLPERMS)};
}

mode_t apply_mode_spec(mode_t old_mode, bool is_directory, mode_t umask_bits,
                       std::span<const mode_edit> edits, mode_t* changed_bits) {
    mode_t mode = old_mode & ALLPERMS;
    mode_t changed = 0;
    for (const mode_edit& edit : edits) {
        const mode_t untouchable = is_directory ? set_id_bits & ~edit.named_bits : 0;
        const mode_t in_reach = (edit.who_mask != 0 ? edit.who_mask : ALLPERMS) & ~untouchable;
        // The umask counts only where no who letters were given; octal edits carry ALLPERMS as
        // their mask and ignore it.
        const mode_t masked = edit.who_mask != 0 ? 0 : umask_bits;
        const mode_t bits = requested_bits(edit, mode, is_directory) & in_reach & ~masked;

        // With = everything in reach is cleared first, including what the umask holds back: =rw on
        // a file of mode 0777 under umask 022 gives 0644.
        const mode_t determined = edit.op_char == '=' ? in_reach : bits;
        mode &= ~determined;
        if (edit.op_char != '-') mode |= bits;
        // Counts a bit as determined even if its value stays the same.
        changed |= determined;
    }
    if (changed_bits) *changed_bits = changed;
    return mode;
}

}  // namespace support
