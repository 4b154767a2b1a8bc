// Writes the only texts that test ever writes: a syntax error, or that memory ran out.
#pragma once

namespace tester {

struct SyntaxError {
    const char* program;  // the invocation name, exactly as in the argument vector
    const char* format;   // untranslated, with at most one %s
    const char* argument;
    bool quoted;  // for the locale, as a name in a message
};

// Writes "program: message" and ends the process with exit_error.
[[noreturn]] void syntax_error_exit(const SyntaxError& error);

// Writes "program: memory exhausted" and ends the process with exit_error; the handler of a failed `new`.
// Like a syntax error, it is written on a stack of its own, or untranslated where no stack can be had.
[[noreturn]] void memory_exhausted_exit();

}  // namespace tester
