// A mode as a long directory listing shows it.
#pragma once

#include <string>

#include "support/file_status.h"

namespace support {

// Ten letters and a blank, as in "drwxr-xr-x ".
std::string mode_to_string(mode_t mode);
std::string mode_from_stat_to_string(const FileStatus& status);

}  // namespace support
