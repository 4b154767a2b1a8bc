// Writes a syntax error, the only text that test ever writes.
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

}  // namespace tester
