// Decides how a destination is reached.
#pragma once

#include "socks-check/config.h"

namespace socks {

bool address_is_remote(const SocksConfig& config, Address address);

// The last path of the file that reaches the destination, or else the default server.
const ServerBlock& choose_server(const SocksConfig& config, Address address, long port);

}  // namespace socks
