// Reads a configuration. A faulty line is logged and skipped; it never ends the reading.
#pragma once

#include <cstdio>

#include "socks-check/config.h"

namespace socks {

// Nothing after a read error.
std::optional<SocksConfig> read_config(std::FILE* stream);

// False if the file cannot be opened or read, which is logged; `config` then makes every network local.
bool load_config_file(const char* path, SocksConfig& config);

}  // namespace socks
