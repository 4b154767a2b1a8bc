// IPv4 addresses: their text, and finding the one of a host.
#pragma once

#include <netinet/in.h>

#include <optional>
#include <string>

namespace socks {

// In network byte order.
using Address = in_addr_t;

enum class Announce : bool { no, yes };
enum class AllowLookup : bool { no, yes };

std::string dotted(Address address);

// Accepts every notation of inet_aton, such as "10.1" and "0xff000000".
std::optional<Address> parse_address(const std::string& text);

// The address that `name` spells or else the first that the resolver has for it; never 255.255.255.255.
// Only an address from the resolver is announced, on standard output.
std::optional<Address> lookup_host_address(const std::string& name, Announce announce,
                                           AllowLookup allow_lookup);

}  // namespace socks
