/*
 * Prints a whole configuration, or follows one destination through it. Both use
 * print_server_block, which shows one server and checks it on the way: it points out a missing or
 * remote server address, credentials that do not suit the protocol version, and reach statements
 * that are absent or have no effect. Values that may be secret are printed in their shown form,
 * while the plain text serves for lookups. The checks only print; they neither change the
 * configuration nor return a verdict.
 */
#include "socks-check/report.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "socks-check/route.h"
#include "socks-check/split.h"

namespace socks {
namespace {

// Flushes first, so that the error stays next to its subject when both streams go to one file.
void print_error(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "Error: %s\n", message.c_str());
}

void print_network(const NetworkRule& rule) {
    std::printf("Network: %15s NetMask: %15s", rule.shown_address().c_str(), rule.shown_netmask().c_str());
}

void print_server(const SocksConfig& config, const ServerBlock& block) {
    if (!block.server) {
        std::puts("Server:       ERROR! None specified");
        return;
    }
    const PairValue& server = *block.server;
    // A secret must not travel to a name server either; an address needs none.
    const AllowLookup lookup = server.secret ? AllowLookup::no : AllowLookup::yes;
    const auto address = lookup_host_address(server.text, Announce::no, lookup);
    const std::string found = address ? dotted(*address) : "Invalid!";
    std::printf("Server:       %s (%s)\n", server.shown.c_str(), shown_figure(found, server.secret).c_str());
    // The server itself has to be reached without a server, so its address must be in the local
    // networks. If no address was found, there is nothing to check.
    if (address && address_is_remote(config, *address)) {
        print_error("Server is not on a network specified as local");
    }
}

void print_credentials(const ServerBlock& block) {
    const auto& user = block.default_user;
    const bool has_password = block.default_pass.has_value();
    const bool supported = block.type == ServerType::socks5;

    // Version 5 shows both lines even when nothing is set; other types show just what was set,
    // next to the error below. Type 4 with only a password prints the hidden password line and the
    // version error, but not the error about the missing user.
    if (supported || user) std::printf("Default user: %s\n", user ? user->shown.c_str() : "Not Specified");
    if (supported || has_password) {
        // The text is fixed, so not even the length of the password shows.
        std::printf("Default pass: %s\n", has_password ? "******** (Hidden)" : "Not Specified");
    }

    if (!supported && (user || has_password)) {
        print_error("Default user and password may only be specified for version 5 servers");
    } else if (has_password && !user) {
        print_error("Default user must be specified if default pass is specified");
    }
}

void print_reaches(const ServerBlock& path) {
    if (path.reaches.empty()) {
        print_error("No reach statements specified for server, this server will never be used");
        return;
    }
    std::puts("This server can be used to reach:");
    for (const NetworkRule& rule : path.reaches) {
        print_network(rule);
        std::putchar(' ');
        if (rule.has_ports()) {
            std::printf("Ports: %5s - %5s", rule.shown_start_port().c_str(), rule.shown_end_port().c_str());
        }
        std::putchar('\n');
    }
}

void print_server_block(const SocksConfig& config, const ServerBlock& block) {
    print_server(config, block);
    std::printf("Port:         %s\n", shown_figure(std::to_string(block.port), block.port_secret).c_str());
    const std::string type = std::to_string(static_cast<int>(block.type));
    std::printf("SOCKS type:   %s\n", shown_figure(type, block.type_secret).c_str());
    print_credentials(block);
    // choose_server does not look at the reach rules of the default server, so an empty list is
    // normal there and a filled one is worth a message.
    if (!block.is_default()) {
        print_reaches(block);
    } else if (!block.reaches.empty()) {
        print_error(
            "The default server has specified networks it can reach (reach statements), these statements are "
            "ignored since the default server will be tried for any network which is not specified in a "
            "reach statement for other servers");
    }
}

void print_route(const SocksConfig& config, Address address, long port) {
    std::printf("Finding path for %s...\n", dotted(address).c_str());
    // Local networks are tested before the paths, so a reach statement that covers a local address
    // has no effect on it.
    if (!address_is_remote(config, address)) {
        std::puts("Path is local");
        return;
    }
    const ServerBlock& block = choose_server(config, address, port);
    std::puts(block.is_default() ? "Path is via default server:" : "Host is reached via this path:");
    // The default server may have no address, since it is also the answer when nothing matches;
    // print_server then says so.
    print_server_block(config, block);
}

}  // namespace

void print_configuration(const SocksConfig& config) {
    std::puts("=== Local networks (no socks server needed) ===");
    for (const NetworkRule& network : config.local_networks.rules()) {
        print_network(network);
        std::putchar('\n');
    }
    std::putchar('\n');

    std::puts("=== Default Server Configuration ===");
    // Without a server, the other settings of the block are not shown, even if some were given.
    if (config.default_server.server) {
        print_server_block(config, config.default_server);
    } else {
        std::puts("No default server specified, this is rarely a good idea");
    }
    std::putchar('\n');

    // Paths are held last one first, so the listing runs from the bottom of the file up, in the
    // order in which choose_server tries them.
    for (const ServerBlock& path : config.paths) {
        std::printf("=== Path (line no %lu in configuration file) ===\n", path.line);
        print_server_block(config, path);
        std::putchar('\n');
    }
}

void show_path_for_host(const SocksConfig& config, std::string_view destination) {
    Cursor cursor = destination;
    // The cursor starts with a value, so this first split yields a text even for an empty
    // destination. That is why host.text is used below without a test.
    const Piece host = split_at_any(cursor, ": \t\n");
    // Only a colon introduces a port: `host:80 x` gives 80, while `host 80` ends at the space and
    // the rest is dropped.
    const Piece port = host.delimiter == ':' ? split_at_any(cursor, " \t\n") : Piece{};

    if (const auto address = lookup_host_address(*host.text, Announce::no, AllowLookup::yes)) {
        // A destination without a port passes 0. Base 0 accepts the usual prefixes, so 0x50 is 80
        // and 010 is 8.
        print_route(config, *address, port.text ? std::strtol(port.text->c_str(), nullptr, 0) : 0);
    } else {
        print_error("Cannot resolve " + *host.text);
    }
}

}  // namespace socks
