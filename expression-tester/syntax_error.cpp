#include "expression-tester/syntax_error.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>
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

// The signal whose handler writes the message. A thread would need a task of its own, which a process limit
// (`ulimit -u`, or a full pids cgroup) can refuse; a signal that the program raises itself needs only memory,
// and its handler may call what it likes.
constexpr int writer_signal = SIGUSR1;

const SyntaxError* pending_error = nullptr;

std::string formatted(const char* format, const char* argument) {
    const int length = std::snprintf(nullptr, 0, format, argument);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, argument);
    return text;
}

void write_message(const SyntaxError& error) {
    const char* argument = error.quoted ? support::quote_for_msg(error.argument) : error.argument;
    const std::string line =
        std::string{error.program} + ": " + formatted(support::translate(error.format), argument) + '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void write_pending_error(int /*signal*/) {
    write_message(*pending_error);
}

// Whether the handler ran on the stack.
bool written_on(std::span<char> stack) {
    const stack_t alternate{.ss_sp = stack.data(), .ss_flags = 0, .ss_size = stack.size()};
    struct sigaction action {};
    action.sa_handler = write_pending_error;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, writer_signal);
    return sigaltstack(&alternate, nullptr) == 0 && sigaction(writer_signal, &action, nullptr) == 0 &&
           sigprocmask(SIG_UNBLOCK, &unblocked, nullptr) == 0 && raise(writer_signal) == 0;
}

}  // namespace

void syntax_error_exit(const SyntaxError& error) {
    pending_error = &error;
    // Without a stack for the handler, the main stack has to do.
    const std::unique_ptr<char[]> stack{new (std::nothrow) char[message_stack_size]};
    if (!stack || !written_on({stack.get(), message_stack_size})) write_message(error);
    std::exit(exit_error);
}

}  // namespace tester
