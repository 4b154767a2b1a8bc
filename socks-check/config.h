// What a configuration file says. Every list is in the reverse order of the file: later entries win.
#pragma once

#include <cstdint>
#include <forward_list>
#include <optional>
#include <string>

#include "socks-check/local_networks.h"
#include "socks-check/network_rule.h"
#include "socks-check/pair_value.h"

namespace socks {

// Counted from 1; 0 stands for what no line of the file says.
using LineNumber = unsigned long;

enum class ServerType { unset = 0, socks4 = 4, socks5 = 5 };

struct ServerBlock {
    LineNumber line = 0;
    std::optional<PairValue> server;
    std::uint32_t port = 0;
    ServerType type = ServerType::unset;
    bool port_secret = false;  // read from a secret value
    bool type_secret = false;
    std::optional<PairValue> default_user;
    std::optional<PairValue> default_pass;
    std::forward_list<NetworkRule> reaches;

    // Only the default server has no line that opens it.
    bool is_default() const { return line == 0; }
};

struct SocksConfig {
    LocalNetworks local_networks;
    ServerBlock default_server;
    std::forward_list<ServerBlock> paths;
};

}  // namespace socks
