// Runs a function on a stack of its own, for work that may need more stack than the main one has left.
#pragma once

#include <cstddef>

namespace tester {

// Runs `body` to its end on a new stack of `size` bytes, by a switch of context: no signal or thread is
// involved, so nothing outside the process can start it. False, without running `body`, when the stack
// cannot be mapped. Called from such a body, it runs `body` where it is.
bool run_on_own_stack(void (*body)(), std::size_t size);

}  // namespace tester
