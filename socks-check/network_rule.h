// A network with an optional range of ports, and its notation address[:start[-end]]/netmask.
#pragma once

#include <cstdint>
#include <string_view>

#include "socks-check/address.h"

namespace socks {

constexpr bool is_port(long number) {
    return number >= 1 && number <= UINT16_MAX;
}

struct NetworkRule {
    Address address = 0;
    Address netmask = 0;
    std::uint32_t start_port = 0;
    std::uint32_t end_port = 0;

    bool has_ports() const { return start_port != 0; }
    bool holds_address(Address other) const { return ((other ^ address) & netmask) == 0; }
    bool holds_port(long port) const { return !has_ports() || (start_port <= port && port <= end_port); }
};

enum class SpecResult {
    valid,
    malformed,
    bad_address,
    bad_netmask,
    address_outside_netmask,
    bad_start_port,
    bad_end_port,
    ports_reversed,
};

// After a fault, `rule` holds what was read up to it, for the message.
SpecResult parse_network_spec(std::string_view text, NetworkRule& rule);

}  // namespace socks
