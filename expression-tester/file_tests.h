// What the operators ask of files. A file that cannot be examined makes a test false, never an error.
#pragma once

#include <string_view>

namespace tester {

// The test of the unary operator with this letter, such as 'd' for -d.
bool test_file(char letter, const char* name);

// A file that cannot be examined is older than any that can.
bool is_newer(const char* name, const char* other);
bool is_older(const char* name, const char* other);

bool is_same_file(const char* name, const char* other);

// `descriptor` is an integer of any size.
bool is_terminal(std::string_view descriptor);

}  // namespace tester
