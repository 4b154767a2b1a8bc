/*
 * Sorts destinations into local ones, which need no server, and remote ones, for which the first
 * path with a matching reach rule wins and the default server is the fallback.
 */
#include "socks-check/route.h"

#include "socks-check/log.h"

namespace socks {
namespace {

bool reaches(const ServerBlock& path, Address address, long port) {
    write_log(LogLevel::debug, "Checking SOCKS server %s\n",
              path.server ? path.server->shown.c_str() : "(No Address)");
    for (const NetworkRule& rule : path.reaches) {
        write_log(LogLevel::debug, "Server can reach %s/%s\n", rule.shown_address().c_str(),
                  rule.shown_netmask().c_str());
        // One rule must hold both: the address of one rule and the port of another do not make a
        // match.
        if (rule.holds_address(address) && rule.holds_port(port)) {
            write_log(LogLevel::debug, "This server can reach target\n");
            return true;
        }
    }
    return false;
}

}  // namespace

bool address_is_remote(const SocksConfig& config, Address address) {
    return !config.local_networks.holds(address);
}

// The result refers into `config` and must not outlive it.
const ServerBlock& choose_server(const SocksConfig& config, Address address, long port) {
    write_log(LogLevel::debug, "Picking appropriate server for %s\n", dotted(address).c_str());
    for (const ServerBlock& path : config.paths) {
        if (reaches(path, address, port)) return path;
    }
    return config.default_server;
}

}  // namespace socks
