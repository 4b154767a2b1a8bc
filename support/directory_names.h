// The names in a directory, in the order of readdir and without "." and "..".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/descriptor_numbers.h"

namespace support {

// Absent after a failure, whose cause is in errno.
using DirectoryNames = std::optional<std::vector<std::string>>;

// A null stream is taken for a failed opendir.
DirectoryNames read_dir_stream_names(DIR* stream);
DirectoryNames read_dir_stream_names_close(DirectoryStream stream);

DirectoryNames read_dir_names(const char* directory);
DirectoryNames read_dir_fd_names(Descriptor directory);

}  // namespace support
