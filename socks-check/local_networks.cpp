#include "socks-check/local_networks.h"

#include <algorithm>

namespace socks {

void LocalNetworks::add(const NetworkRule& network) {
    rules_.push_front(network);
    networks_by_netmask_[network.netmask].insert(network.address);
}

bool LocalNetworks::holds(Address address) const {
    return std::ranges::any_of(networks_by_netmask_, [address](const auto& entry) {
        const auto& [netmask, networks] = entry;
        return networks.contains(address & netmask);
    });
}

}  // namespace socks
