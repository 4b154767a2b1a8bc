// Describes a configuration on standard output, and what is wrong with its servers on standard error.
#pragma once

#include <string_view>

#include "socks-check/config.h"

namespace socks {

void print_configuration(const SocksConfig& config);

// `destination` is host[:port].
void show_path_for_host(const SocksConfig& config, std::string_view destination);

}  // namespace socks
