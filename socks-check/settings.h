// What each `key = value` pair does. A faulty pair is logged and has no effect.
#pragma once

#include <string_view>

#include "socks-check/config.h"

namespace socks {

// `block` is the one in which the pair stands. False if there is no such key.
bool apply_pair(SocksConfig& config, ServerBlock& block, LineNumber line, std::string_view key,
                const PairValue& value);

void add_local_network(SocksConfig& config, const ServerBlock& block, LineNumber line, const PairValue& text);

}  // namespace socks
