// Splitting, joining and comparing file names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "support/allocation.h"

namespace support {

// The end of `name` from its last component on, trailing slashes included. Empty for the root.
std::string_view final_component(std::string_view name);

// The length without trailing slashes; the root keeps one.
std::size_t base_length(std::string_view name);

// The last component without trailing slashes.
std::string_view base_name(std::string_view name);

// What precedes the last component, without the slashes between them; the root keeps one.
std::size_t dir_length(std::string_view name);

// That much of `name`, or "." for nothing.
std::string_view dir_part(std::string_view name);
std::string dir_part_or_die(std::string_view name);

// Joins with one slash; empty when memory runs out. `file_offset` receives where `file` begins in the
// result, one leading slash included.
Block<char> join_file_name(std::string_view directory, std::string_view file,
                           std::size_t* file_offset = nullptr);
std::string join_file_name_or_die(std::string_view directory, std::string_view file,
                                  std::size_t* file_offset = nullptr);

// Whether both name one entry of one directory, which two hard links do not. Ends the process with
// status 1 if a directory cannot be examined.
bool names_same_entry(std::string_view a, std::string_view b);

}  // namespace support
