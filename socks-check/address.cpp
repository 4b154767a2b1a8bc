#include "socks-check/address.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <cstdio>
#include <cstring>

namespace socks {
namespace {

std::optional<Address> ask_resolver(const std::string& name) {
    const hostent* host = gethostbyname(name.c_str());
    if (!host || !host->h_addr_list[0]) return std::nullopt;
    Address address = 0;
    std::memcpy(&address, host->h_addr_list[0], sizeof address);
    return address;
}

}  // namespace

std::string dotted(Address address) {
    return inet_ntoa({address});
}

std::optional<Address> parse_address(const std::string& text) {
    in_addr address{};
    if (inet_aton(text.c_str(), &address) == 0) return std::nullopt;
    return address.s_addr;
}

std::optional<Address> lookup_host_address(const std::string& name, Announce announce,
                                           AllowLookup allow_lookup) {
    std::optional<Address> address = parse_address(name);
    if (!address && allow_lookup == AllowLookup::yes) {
        address = ask_resolver(name);
        if (address && announce == Announce::yes) {
            std::printf("Connecting to %s...\n", dotted(*address).c_str());
        }
    }
    if (address == INADDR_NONE) return std::nullopt;
    return address;
}

}  // namespace socks
