#include "expression-tester/evaluator.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "expression-tester/file_tests.h"
#include "expression-tester/integer_text.h"
#include "expression-tester/syntax_error.h"

namespace tester {
namespace {

// An argument that a message quotes for the locale.
struct Quoted {
    const char* text;
};

// Up to this many words are read by their number rather than by precedence.
constexpr std::size_t max_counted_words = 4;

enum class Operands { strings, integers, files };

struct BinaryOperator {
    std::string_view word;
    Operands operands;
    bool (*holds_for_order)(std::partial_ordering) = nullptr;
    bool (*holds_for_files)(const char*, const char*) = nullptr;
    const char* length_refusal = nullptr;
};

constexpr BinaryOperator binary_operators[] = {
    {"=", Operands::strings, std::is_eq},
    {"==", Operands::strings, std::is_eq},
    {"!=", Operands::strings, std::is_neq},
    {"-eq", Operands::integers, std::is_eq},
    {"-ne", Operands::integers, std::is_neq},
    {"-lt", Operands::integers, std::is_lt},
    {"-le", Operands::integers, std::is_lteq},
    {"-gt", Operands::integers, std::is_gt},
    {"-ge", Operands::integers, std::is_gteq},
    {"-nt", Operands::files, nullptr, is_newer, "-nt does not accept -l"},
    {"-ot", Operands::files, nullptr, is_older, "-ot does not accept -l"},
    {"-ef", Operands::files, nullptr, is_same_file, "-ef does not accept -l"},
};

const BinaryOperator* find_binary_operator(std::string_view word) {
    const auto* found = std::ranges::find(binary_operators, word, &BinaryOperator::word);
    return found == std::end(binary_operators) ? nullptr : found;
}

bool is_binary_operator(std::string_view word) {
    return find_binary_operator(word) != nullptr;
}

bool has_unary_form(std::string_view word) {
    return word.size() == 2 && word[0] == '-';
}

bool is_unary_operator(std::string_view word) {
    return std::string_view{"GLNOSabcdefghknoprstuwxz"}.find(word[1]) != std::string_view::npos;
}

struct Operand {
    const char* word;
    bool is_length;  // -l stood before it
};

// What the rules for a few words make of them: their value, or, without one, a full expression that starts at
// the next word, whose value is to be inverted when `inverted` is set.
struct Counted {
    std::optional<bool> value;
    bool inverted = false;
};

constexpr Counted full_expression{};

Counted negation(const Counted& counted) {
    return counted.value ? Counted{!*counted.value} : Counted{std::nullopt, !counted.inverted};
}

// The values of the terms of an expression read so far. -a binds tighter than -o.
struct Expression {
    bool inverted = false;
    bool earlier_chains = false;  // the -o of the finished -a chains
    bool chain = true;            // the -a of the current chain's terms
    bool term_negated = false;    // by the "!"s before the current term

    void add_term(bool primary) { chain = chain && primary != term_negated; }
    void end_chain() {
        earlier_chains = earlier_chains || chain;
        chain = true;
    }
    bool value() const { return earlier_chains != inverted; }
};

// Parses by evaluating, without short cuts, so that an error is reported wherever it stands.
class Evaluator {
public:
    explicit Evaluator(std::span<const char* const> arguments) : arg_vector{arguments} {}

    bool eval_all() {
        const Counted counted = eval_by_count(remaining());
        const bool value = counted.value ? *counted.value : eval_expression(counted.inverted);
        if (remaining() > 0) syntax_error_exit("extra argument %s", Quoted{word()});
        return value;
    }

private:
    Counted eval_by_count(std::size_t count) {
        assert(count > 0);
        if (count == 1) return {eval_string()};
        if (count == 2) return {eval_two_arguments()};
        if (count == 3) return eval_three_arguments();
        if (count == 4 && accept("!")) return negation(eval_three_arguments());
        if (count == 4 && is_at("(") && is_at(")", 3)) return {eval_enclosed(&Evaluator::eval_two_arguments)};
        return full_expression;
    }

    bool eval_two_arguments() {
        if (accept("!")) return !eval_string();
        if (has_unary_form(word())) return eval_unary_operator();
        missing_argument_error();
    }

    Counted eval_three_arguments() {
        if (is_binary_operator(word(1))) return {eval_binary_operator(false)};
        if (accept("!")) return {!eval_two_arguments()};
        if (is_at("(") && is_at(")", 2)) return {eval_enclosed(&Evaluator::eval_string)};
        if (is_at("-a", 1) || is_at("-o", 1)) return full_expression;
        syntax_error_exit("%s: binary operator expected", word(1));
    }

    // Words between parentheses that the caller has already seen, read by the rule for their count.
    bool eval_enclosed(bool (Evaluator::*rule)()) {
        advance_argument();
        const bool value = (this->*rule)();
        advance_argument();
        return value;
    }

    // Reads a term a turn. A group whose words form a full expression interrupts the expression around it,
    // which waits on `enclosing` rather than the C stack until the group's ")", and then takes the group's
    // value as its term. So groups of any depth that fits in an argument list are read, at any stack limit.
    bool eval_expression(bool inverted) {
        std::vector<Expression> enclosing;
        Expression expression{.inverted = inverted};
        for (;;) {
            expression.term_negated = accept_negations();
            bool primary = false;
            if (accept("(")) {
                const Counted inside = open_group();
                if (!inside.value) {
                    enclosing.push_back(expression);
                    expression = Expression{.inverted = inside.inverted};
                    continue;
                }
                close_group();
                primary = *inside.value;
            } else {
                primary = eval_primary();
            }
            while (!continues_after(expression, primary)) {
                if (enclosing.empty()) return expression.value();
                close_group();
                primary = expression.value();
                expression = enclosing.back();
                enclosing.pop_back();
            }
        }
    }

    bool accept_negations() {
        bool negated = false;
        while (accept("!")) negated = !negated;
        return negated;
    }

    // Adds a term and reads the connective after it: false when none follows, and the expression is complete.
    bool continues_after(Expression& expression, bool primary) {
        expression.add_term(primary);
        if (accept("-a")) return true;
        expression.end_chain();
        return accept("-o");
    }

    // After a "(": the rule for the words up to its ")".
    Counted open_group() {
        require_word();
        return eval_by_count(group_size());
    }

    void close_group() {
        if (remaining() == 0) syntax_error_exit("')' expected");
        if (!accept(")")) syntax_error_exit("')' expected, found %s", word());
    }

    // A group's first word is an operand even if it is ")". A long group finds its own end.
    std::size_t group_size() const {
        for (std::size_t count = 1; count <= max_counted_words; ++count) {
            if (is_at(")", count)) return count;
        }
        return remaining();
    }

    // Any primary but a group.
    bool eval_primary() {
        require_word();
        if (remaining() >= 4 && is_at("-l") && is_binary_operator(word(2))) return eval_binary_operator(true);
        if (remaining() >= 3 && is_binary_operator(word(1))) return eval_binary_operator(false);
        if (has_unary_form(word())) return eval_unary_operator();
        return eval_string();
    }

    bool eval_string() { return *take_word() != '\0'; }

    bool eval_unary_operator() {
        if (!is_unary_operator(word())) syntax_error_exit("%s: unary operator expected", word());
        const char letter = take_word()[1];
        const char* operand = take_word();
        switch (letter) {
            case 'n': return *operand != '\0';
            case 'z': return *operand == '\0';
            case 't': return is_terminal(check_integer_operand(operand));
            case 'o': return false;  // Asks for a shell option, and a program has none set.
            default: return test_file(letter, operand);
        }
    }

    bool eval_binary_operator(bool left_is_length) {
        const Operand left = take_operand(left_is_length);
        const BinaryOperator& binary = *find_binary_operator(take_word());
        const Operand right = take_operand(remaining() >= 2 && is_at("-l"));

        switch (binary.operands) {
            case Operands::strings: return binary.holds_for_order(std::strcmp(left.word, right.word) <=> 0);
            case Operands::integers: return binary.holds_for_order(compare_integers(left, right));
            case Operands::files:
                if (left.is_length || right.is_length) syntax_error_exit(binary.length_refusal);
                return binary.holds_for_files(left.word, right.word);
        }
        std::abort();
    }

    std::strong_ordering compare_integers(const Operand& left, const Operand& right) const {
        DecimalBuffer left_buffer;
        DecimalBuffer right_buffer;
        const std::string_view a = integer_of(left, left_buffer);
        const std::string_view b = integer_of(right, right_buffer);
        return compare_integer_strings(a, b);
    }

    std::string_view integer_of(const Operand& operand, DecimalBuffer& buffer) const {
        if (operand.is_length) return u64_to_decimal(std::strlen(operand.word), buffer);
        return check_integer_operand(operand.word);
    }

    std::string_view check_integer_operand(const char* operand) const {
        const auto number = find_integer(operand);
        if (!number) syntax_error_exit("invalid integer %s", Quoted{operand});
        return *number;
    }

    std::size_t remaining() const { return arg_count - arg_pos; }
    const char* word(std::size_t ahead = 0) const { return arg_vector[arg_pos + ahead]; }
    bool is_at(std::string_view text, std::size_t ahead = 0) const {
        return ahead < remaining() && word(ahead) == text;
    }
    void advance_argument() { ++arg_pos; }

    bool accept(std::string_view text) {
        if (!is_at(text)) return false;
        advance_argument();
        return true;
    }

    const char* take_word() {
        require_word();
        return arg_vector[arg_pos++];
    }

    Operand take_operand(bool is_length) {
        if (is_length) advance_argument();
        return {take_word(), is_length};
    }

    void require_word() const {
        if (remaining() == 0) missing_argument_error();
    }

    [[noreturn]] void missing_argument_error() const {
        syntax_error_exit("missing argument after %s", Quoted{arg_vector.back()});
    }

    [[noreturn]] void syntax_error_exit(const char* format, const char* argument = "") const {
        tester::syntax_error_exit({arg_vector.front(), format, argument, false});
    }

    [[noreturn]] void syntax_error_exit(const char* format, Quoted argument) const {
        tester::syntax_error_exit({arg_vector.front(), format, argument.text, true});
    }

    std::span<const char* const> arg_vector;
    std::size_t arg_count = arg_vector.size();
    std::size_t arg_pos = 1;
};

}  // namespace

bool evaluate(std::span<const char* const> arg_vector) {
    return arg_vector.size() > 1 && Evaluator{arg_vector}.eval_all();
}

}  // namespace tester
