// grelby-validateconf: checks a SOCKS client's configuration, and shows it or the route to one host.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <span>

#include "socks-check/log.h"
#include "socks-check/reader.h"
#include "socks-check/report.h"

namespace socks {
namespace {

struct Options {
    const char* file = "/etc/socks/grelby.conf";
    const char* destination = nullptr;
};

std::optional<Options> parse_options(std::span<char*> arguments) {
    if (arguments.size() != 1 && arguments.size() != 3 && arguments.size() != 5) {
        write_log(LogLevel::error, "Invalid number of arguments\n");
        return std::nullopt;
    }
    Options options;
    for (std::size_t i = 1; i < arguments.size(); i += 2) {
        const std::string_view option = arguments[i];
        if (option == "-f") {
            options.file = arguments[i + 1];
        } else if (option == "-t") {
            options.destination = arguments[i + 1];
        } else {
            write_log(LogLevel::error, "Unknown option %s\n", arguments[i]);
            return std::nullopt;
        }
    }
    return options;
}

int run(std::span<char*> arguments) {
    const std::optional<Options> options = parse_options(arguments);
    if (!options) {
        write_log(LogLevel::error, "Usage: [-f conf file] [-t hostname/ip[:port]]\n");
        return EXIT_FAILURE;
    }

    std::printf("Reading configuration file %s...\n", options->file);
    std::fflush(stdout);  // Ahead of the complaints about the file.
    SocksConfig config;
    if (!load_config_file(options->file, config)) return EXIT_FAILURE;
    std::puts("... Read complete\n");

    if (options->destination) {
        show_path_for_host(config, options->destination);
    } else {
        print_configuration(config);
    }
    return EXIT_SUCCESS;
}

}  // namespace
}  // namespace socks

int main(int argc, char** argv) {
    std::set_new_handler([] {
        socks::write_log(socks::LogLevel::error, "memory exhausted\n");
        std::exit(EXIT_FAILURE);
    });
    return socks::run({argv, argv + argc});
}
