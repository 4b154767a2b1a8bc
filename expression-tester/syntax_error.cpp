#include "expression-tester/syntax_error.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "expression-tester/evaluator.h"
#include "expression-tester/own_stack.h"
#include "support/allocation.h"
#include "support/byte_io.h"
#include "support/program.h"
#include "support/quote.h"

namespace tester {
namespace {

// The arguments may have left the main stack only the little that a program needs to start, and writing a
// message can take much more: gettext copies LANGUAGE onto the stack (the kernel takes no string of more than
// 128 KiB), a character set other than UTF-8 loads its converter, and printf to an unbuffered stream stages
// its text there. So the message is written on a stack of its own.
constexpr std::size_t message_stack_size = std::size_t{1} << 20;

// The error that the writer on the other stack is to write; a context's function takes no pointer.
const SyntaxError* pending_error = nullptr;

std::string formatted(const char* format, const char* argument) {
    const int length = std::snprintf(nullptr, 0, format, argument);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, argument);
    return text;
}

void write_pending_error() {
    const SyntaxError& error = *pending_error;
    const char* argument = error.quoted ? support::quote_for_msg(error.argument) : error.argument;
    const std::string line =
        std::string{error.program} + ": " + formatted(support::translate(error.format), argument) + '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void write_to_errors(std::string_view text) {
    support::write_all_bytes(STDERR_FILENO, std::as_bytes(std::span{text}));
}

// Without the memory for a stack there is none to load a translation either, and what is left of the main
// stack may be too little for gettext, which copies LANGUAGE onto it, or for printf to an unbuffered stream.
// So "memory exhausted" goes out as it stands, by plain writes that need next to no stack.
[[noreturn]] void die_without_a_stack() {
    write_to_errors(support::current_program_name);
    write_to_errors(": memory exhausted\n");
    std::exit(exit_error);
}

}  // namespace

void memory_exhausted_exit() {
    // A failed allocation leaves the address space so nearly full that the main stack may not grow.
    run_on_own_stack(support::die_memory_exhausted, message_stack_size);
    die_without_a_stack();
}

void syntax_error_exit(const SyntaxError& error) {
    pending_error = &error;
    if (!run_on_own_stack(write_pending_error, message_stack_size)) die_without_a_stack();
    std::exit(exit_error);
}

}  // namespace tester
