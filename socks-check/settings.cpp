/*
 * Checks key and value pairs and stores those that are valid. `local` and `reaches` may be
 * repeated; each adds a network rule, parsed by read_network with its own set of messages. The
 * other keys may be set once per block and are rows of the settings table, where a test for an
 * earlier value stands beside the function that stores a new one. Errors are logged here, and the
 * one failure passed back to the caller is an unknown key.
 */
#include "socks-check/settings.h"

#include <algorithm>
#include <cstdlib>

#include "socks-check/log.h"
#include "socks-check/password.h"

namespace socks {
namespace {

// Formats that take the text of the network and the line number.
struct NetworkMessages {
    // The fields match results of parse_network_spec one to one. An address outside its netmask
    // has no field, because read_network words that message itself for both kinds of network.
    const char* malformed;
    const char* bad_address;
    const char* bad_netmask;
    const char* bad_start_port;
    const char* bad_end_port;
    const char* ports_reversed;
};

// Local networks take no ports at all, so a bad start, a bad end and a reversed range all get this
// same message.
constexpr const char* bad_local_port =
    "Port specification is invalid and not allowed in local network specification (%s) "
    "on line %lu in configuration file\n";

// The texts are matched to the fields by position, so a new field needs its text at the same place
// in both tables.
constexpr NetworkMessages local_messages = {
    "Local network specification (%s) is not validly constructed on line %lu in configuration file\n",
    "IP for local network specification (%s) is not valid on line %lu in configuration file\n",
    "SUBNET for local network specification (%s) is not valid on line %lu in configuration file\n",
    bad_local_port,
    bad_local_port,
    bad_local_port,
};

constexpr NetworkMessages reach_messages = {
    "Local network specification (%s) is not validly constructed in reach statement "
    "on line %lu in configuration file\n",
    "IP in reach statement network specification (%s) is not valid on line %lu in configuration file\n",
    "SUBNET in reach statement network specification (%s) is not valid on line %lu in configuration file\n",
    "Start port in reach statement network specification (%s) is not valid "
    "on line %lu in configuration file\n",
    "End port in reach statement network specification (%s) is not valid on line %lu in configuration file\n",
    "End port in reach statement network specification (%s) is less than the start port "
    "on line %lu in configuration file\n",
};

std::optional<NetworkRule> read_network(const PairValue& text, LineNumber line,
                                        const NetworkMessages& messages) {
    // The arguments are fixed here, so each format must take a string first and an unsigned long
    // second.
    const auto complain = [&](const char* format) {
        write_log(LogLevel::error, format, text.shown.c_str(), line);
    };
    NetworkRule rule;
    // A result without a case of its own would end in an empty return with nothing logged, so a
    // new SpecResult needs a case here.
    switch (parse_network_spec(text, rule)) {
        case SpecResult::valid: return rule;
        case SpecResult::malformed: complain(messages.malformed); break;
        case SpecResult::bad_address: complain(messages.bad_address); break;
        case SpecResult::bad_netmask: complain(messages.bad_netmask); break;
        case SpecResult::bad_start_port: complain(messages.bad_start_port); break;
        case SpecResult::bad_end_port: complain(messages.bad_end_port); break;
        case SpecResult::ports_reversed: complain(messages.ports_reversed); break;
        case SpecResult::address_outside_netmask:
            write_log(LogLevel::error, "IP (%s) & ", rule.shown_address().c_str());
            write_log(LogLevel::error, "SUBNET (%s) != IP on line %lu in configuration file, ignored\n",
                      rule.shown_netmask().c_str(), line);
            break;
    }
    return std::nullopt;
}

// Files in use may have text after the number, which is ignored.
long leading_number(const std::string& value) {
    // `1080abc` gives 1080, and a text with no leading digits gives 0. The caller has to check the
    // range.
    return std::strtol(value.c_str(), nullptr, 10);
}

void store_port(ServerBlock& block, const PairValue& value, LineNumber line) {
    const long port = leading_number(value.text);
    // A refused number leaves the port at its earlier value, so a later pair may still set it;
    // failing that, the reader fills in the standard port.
    if (is_port(port)) {
        block.port = static_cast<std::uint32_t>(port);
        block.port_secret = value.secret;
        return;
    }
    write_log(LogLevel::error,
              "Invalid server port number specified in configuration file (%s) on line %lu\n",
              value.shown.c_str(), line);
}

void store_type(ServerBlock& block, const PairValue& value, LineNumber line) {
    const long version = leading_number(value.text);
    if (version == 4 || version == 5) {
        // The cast works because the enumerators carry the protocol version as their number.
        block.type = static_cast<ServerType>(version);
        block.type_secret = value.secret;
        return;
    }
    write_log(LogLevel::error,
              "Invalid server type (%s) specified in configuration file on line %lu, "
              "only 4 or 5 may be specified\n",
              value.shown.c_str(), line);
}

// The member is a template argument, so each use yields a plain function that fits the `store`
// pointer of a Setting. The line goes unused because any text is accepted.
template <auto Field>
void store_text(ServerBlock& block, const PairValue& value, LineNumber /*line*/) {
    block.*Field = value;
}

// Works for optional texts, which count as set once they hold a value, even an empty one, and for
// the port and type, where zero has to mean unset.
template <auto Field>
bool is_set(const ServerBlock& block) {
    return static_cast<bool>(block.*Field);
}

// A key that a block may have only once.
struct Setting {
    std::string_view key;
    bool (*is_set)(const ServerBlock&);
    void (*store)(ServerBlock&, const PairValue& value, LineNumber);
    const char* repeated_for_default;
    const char* repeated_in_path;
};

constexpr Setting settings[] = {
    {"server", is_set<&ServerBlock::server>, store_text<&ServerBlock::server>,
     "Only one default SOCKS server may be specified", "Only one SOCKS server may be specified per path"},
    {"server_port", is_set<&ServerBlock::port>, store_port,
     "Server port may only be specified once for default server,",
     "Server port may only be specified once per path"},
    {"server_type", is_set<&ServerBlock::type>, store_type,
     "Server type may only be specified once for default server,",
     "Server type may only be specified once per path"},
    {"default_user", is_set<&ServerBlock::default_user>, store_text<&ServerBlock::default_user>,
     "Default username may only be specified once for default server,",
     "Default username may only be specified once per path"},
    {password_key, is_set<&ServerBlock::default_pass>, store_text<&ServerBlock::default_pass>,
     "Default password may only be specified once for default server,",
     "Default password may only be specified once per path"},
};

void apply_setting(const Setting& setting, ServerBlock& block, LineNumber line, const PairValue& value) {
    // The first valid value stays. With `server_type = 6`, then 5, then 4 in one block, the 6 is
    // refused and leaves the type unset, the 5 is stored, and the 4 is logged as a repetition.
    if (!setting.is_set(block)) {
        setting.store(block, value, line);
    } else if (block.is_default()) {
        write_log(LogLevel::error, "%s at line %lu in configuration file\n", setting.repeated_for_default,
                  line);
    } else {
        write_log(LogLevel::error, "%s on line %lu in configuration file. (Path begins on line %lu)\n",
                  setting.repeated_in_path, line, block.line);
    }
}

}  // namespace

bool apply_pair(SocksConfig& config, ServerBlock& block, LineNumber line, std::string_view key,
                const PairValue& value) {
    if (key == "local") {
        add_local_network(config, block, line, value);
    } else if (key == "reaches") {
        // The newest rule comes first. One matching rule is enough for a path, so the order
        // affects the printed list but not the choice of server.
        if (const auto rule = read_network(value, line, reach_messages)) block.reaches.push_front(*rule);
    } else {
        const Setting* setting = std::ranges::find(settings, key, &Setting::key);
        // Only an unknown key returns false. Faulty values return true, as they have been logged
        // already and the reader would otherwise report them again.
        if (setting == std::end(settings)) return false;
        apply_setting(*setting, block, line, value);
    }
    return true;
}

void add_local_network(SocksConfig& config, const ServerBlock& block, LineNumber line,
                       const PairValue& text) {
    // Local networks belong to the whole configuration, so `block` serves only to tell where the
    // pair stands.
    if (!block.is_default()) {
        write_log(LogLevel::error,
                  "Local networks cannot be specified in path block at like %lu in configuration file. "
                  "(Path block started at line %lu)\n",
                  line, block.line);
        return;
    }
    const std::optional<NetworkRule> rule = read_network(text, line, local_messages);
    if (!rule) return;
    // A faulty port has been refused by read_network; this catches ports that are well formed.
    if (rule->has_ports()) {
        write_log(LogLevel::error,
                  "Port specification is not allowed in local network specification (%s) "
                  "on line %lu in configuration file\n",
                  text.shown.c_str(), line);
        return;
    }
    config.local_networks.add(*rule);
}

}  // namespace socks
