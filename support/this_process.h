// Facts about the running process that are looked up once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace support {

bool euid_is_root();

// A name for `name` below the open directory `descriptor`; absent where /proc cannot provide one. An empty
// name stays empty, so that it goes on naming nothing.
std::optional<std::string> proc_fd_name(int descriptor, std::string_view name);

}  // namespace support
