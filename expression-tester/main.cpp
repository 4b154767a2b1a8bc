// test: evaluates the expression that its arguments form, and answers through its exit status.
#include <cstdlib>
#include <new>

#include "expression-tester/evaluator.h"
#include "expression-tester/syntax_error.h"
#include "support/close_streams.h"
#include "support/program.h"

int main(int argc, char** argv) {
    support::start_program(argv[0]);
    std::set_new_handler(tester::memory_exhausted_exit);
    support::failure_exit_code = tester::exit_error;
    std::atexit(support::close_output_streams);

    return tester::evaluate({argv, argv + argc}) ? tester::exit_true : tester::exit_false;
}
