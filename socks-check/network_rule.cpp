#include "socks-check/network_rule.h"

#include <cinttypes>
#include <cstdlib>

#include "socks-check/log.h"
#include "socks-check/split.h"

namespace socks {
namespace {

constexpr std::size_t max_spec_size = 199;

struct SpecPieces {
    Piece address, start_port, end_port, netmask;
};

SpecPieces split_spec(Cursor cursor) {
    SpecPieces pieces;
    pieces.address = split_at_any(cursor, "/:");
    if (pieces.address.delimiter == ':') pieces.start_port = split_at_any(cursor, "-/");
    if (pieces.start_port.delimiter == '-') pieces.end_port = split_at_any(cursor, "/");
    pieces.netmask = split_at_any(cursor, " \n");
    return pieces;
}

std::optional<std::uint32_t> parse_port(const std::string& text) {
    char* end = nullptr;
    const long port = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || !is_port(port)) return std::nullopt;
    return static_cast<std::uint32_t>(port);
}

SpecResult parse_ports(const std::string& start_text, const std::string& end_text, NetworkRule& rule) {
    const auto start = parse_port(start_text);
    if (!start) return SpecResult::bad_start_port;
    const auto end = parse_port(end_text);
    if (!end) return SpecResult::bad_end_port;
    rule.start_port = *start;
    rule.end_port = *end;
    return *end < *start ? SpecResult::ports_reversed : SpecResult::valid;
}

}  // namespace

SpecResult parse_network_spec(const PairValue& text, NetworkRule& rule) {
    const SpecPieces pieces = split_spec(std::string_view{text.text}.substr(0, max_spec_size));
    if (!pieces.address.text || !pieces.netmask.text) return SpecResult::malformed;
    write_log(LogLevel::debug, "New network entry for %s going to 0x%08" PRIxPTR "\n", text.shown.c_str(),
              reinterpret_cast<std::uintptr_t>(&rule));

    const auto address = parse_address(*pieces.address.text);
    if (!address) return SpecResult::bad_address;
    const auto netmask = parse_address(*pieces.netmask.text);
    if (!netmask) return SpecResult::bad_netmask;
    rule = {.address = *address, .netmask = *netmask, .secret = text.secret};
    if ((*address & *netmask) != *address) return SpecResult::address_outside_netmask;

    const auto& start = pieces.start_port.text;
    return start ? parse_ports(*start, pieces.end_port.text.value_or(*start), rule) : SpecResult::valid;
}

}  // namespace socks
