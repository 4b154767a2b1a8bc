// A network with an optional range of ports, and its notation address[:start[-end]]/netmask.
#pragma once

#include <cstdint>
#include <string>

#include "socks-check/address.h"
#include "socks-check/pair_value.h"

namespace socks {

constexpr bool is_port(long number) {
    return number >= 1 && number <= UINT16_MAX;
}

struct NetworkRule {
    Address address = 0;
    Address netmask = 0;
    std::uint32_t start_port = 0;
    std::uint32_t end_port = 0;
    bool secret = false;  // read from a secret value

    bool has_ports() const { return start_port != 0; }
    bool holds_address(Address other) const { return ((other ^ address) & netmask) == 0; }
    bool holds_port(long port) const { return !has_ports() || (start_port <= port && port <= end_port); }

    // Its figures as output may show them.
    std::string shown_address() const { return shown_figure(dotted(address), secret); }
    std::string shown_netmask() const { return shown_figure(dotted(netmask), secret); }
    std::string shown_start_port() const { return shown_figure(std::to_string(start_port), secret); }
    std::string shown_end_port() const { return shown_figure(std::to_string(end_port), secret); }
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

// After a fault, `rule` holds what was read up to it, for the message. The rule is secret if the text is.
SpecResult parse_network_spec(const PairValue& text, NetworkRule& rule);

}  // namespace socks
