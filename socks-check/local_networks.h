// The networks that are reached without a server.
#pragma once

#include <forward_list>
#include <unordered_map>
#include <unordered_set>

#include "socks-check/network_rule.h"

namespace socks {

class LocalNetworks {
public:
    void add(const NetworkRule& network);
    bool holds(Address address) const;

    // The newest first.
    const std::forward_list<NetworkRule>& rules() const { return rules_; }

private:
    std::forward_list<NetworkRule> rules_;

    // The report asks about the server of every path; walking the list each time would be quadratic.
    std::unordered_map<Address, std::unordered_set<Address>> networks_by_netmask_;
};

}  // namespace socks
