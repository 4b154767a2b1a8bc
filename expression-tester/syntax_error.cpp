#include "expression-tester/syntax_error.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "expression-tester/evaluator.h"
#include "support/program.h"
#include "support/quote.h"

namespace tester {
namespace {

// The arguments may have left the main stack only the little that a program needs to start, and writing a
// message can take much more: gettext copies LANGUAGE onto the stack (the kernel takes no string of more than
// 128 KiB), a character set other than UTF-8 loads its converter, and printf to an unbuffered stream stages
// its text there. So the message is written on a stack of its own.
constexpr std::size_t message_stack_size = std::size_t{1} << 20;

std::string formatted(const char* format, const char* argument) {
    const int length = std::snprintf(nullptr, 0, format, argument);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, argument);
    return text;
}

[[noreturn]] void write_and_exit(const SyntaxError& error) {
    const char* argument = error.quoted ? support::quote_for_msg(error.argument) : error.argument;
    const std::string line =
        std::string{error.program} + ": " + formatted(support::translate(error.format), argument) + '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    std::exit(exit_error);
}

void* write_and_exit_on_thread(void* error) {
    write_and_exit(*static_cast<const SyntaxError*>(error));
}

bool start_writer(const SyntaxError& error, pthread_t& writer) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    const bool started =
        pthread_attr_setstacksize(&attributes, message_stack_size) == 0 &&
        pthread_create(&writer, &attributes, write_and_exit_on_thread, const_cast<SyntaxError*>(&error)) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

}  // namespace

void syntax_error_exit(const SyntaxError& error) {
    // The writer ends the process; without one, the main stack has to do.
    if (pthread_t writer; start_writer(error, writer)) pthread_join(writer, nullptr);
    write_and_exit(error);
}

}  // namespace tester
