// The grammar of conditional expressions.
#pragma once

#include <span>

namespace tester {

inline constexpr int exit_true = 0;
inline constexpr int exit_false = 1;
inline constexpr int exit_error = 2;

// The value of the words after the program's name. A malformed expression ends the process with a message
// and exit_error.
bool evaluate(std::span<const char* const> arg_vector);

}  // namespace tester
