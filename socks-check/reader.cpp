/*
 * Turns the lines of a configuration into a SocksConfig. A line with words on it opens a path,
 * closes one, or gives a key and a value, which apply_pair stores in the current block: the open
 * path, or else the default server. Defaults are filled in only after the last line, because a
 * port of 0 or an unset type is how a first pair is told from a repeated one.
 */
#include "socks-check/reader.h"

#include <cinttypes>

#include "socks-check/file.h"
#include "socks-check/line_reader.h"
#include "socks-check/log.h"
#include "socks-check/settings.h"

namespace socks {
namespace {

constexpr std::uint32_t standard_port = 1080;
// Networks of the program's own, with nothing to hide.
const PairValue always_local{"127.0.0.0/255.0.0.0", "127.0.0.0/255.0.0.0"};
const PairValue everything_local{"0.0.0.0/0.0.0.0", "0.0.0.0/0.0.0.0"};

void fill_in_defaults(ServerBlock& block) {
    if (block.port == 0) block.port = standard_port;
    if (block.type == ServerType::unset) block.type = ServerType::socks4;
}

class Reader {
public:
    explicit Reader(std::FILE* stream) : line_{stream} {}

    void read_statements() {
        while (line_.next()) {
            const Words words = line_.words();
            if (!words.empty()) read_statement(words);
        }
    }

    SocksConfig finish() && {
        // The line number is 0 because no line of the file asked for this network.
        add_local_network(config_, current_block(), 0, always_local);
        fill_in_defaults(config_.default_server);
        for (ServerBlock& path : config_.paths) fill_in_defaults(path);
        return std::move(config_);
    }

private:
    using Words = std::vector<std::string_view>;

    // A path goes to the front when it opens, so while in_path_ holds, the front one is the open
    // one.
    ServerBlock& current_block() { return in_path_ ? config_.paths.front() : config_.default_server; }

    void read_statement(const Words& words) {
        // The first word decides before the shape does: `path = x` counts as a badly formed path
        // statement, not as a pair.
        if (words[0] == "path") {
            open_path(words);
        } else if (words[0] == "}") {
            close_path(words);
        } else if (words.size() == 3 && words[1] == "=") {
            read_pair(words[0], words[2]);
        } else {
            write_log(LogLevel::error,
                      "Malformed configuration pair on line %lu in configuration file, \"%s\"\n",
                      line_.number(), line_.censored(line_.text()).c_str());
        }
    }

    void open_path(const Words& words) {
        // A rejected open line leaves in_path_ alone, so the pairs below it go to the block that
        // was already current.
        if (words.size() != 2 || words[1] != "{") {
            write_log(LogLevel::error,
                      "Badly formed path open statement on line %lu in configuration file "
                      "(should look like \"path {\")\n",
                      line_.number());
            return;
        }
        if (in_path_) {
            write_log(LogLevel::error, "Path statements cannot be nested on line %lu in configuration file\n",
                      line_.number());
            return;
        }
        // Later paths stand before earlier ones. choose_server takes the first match, so this
        // order decides which path wins.
        ServerBlock& path = config_.paths.emplace_front();
        path.line = line_.number();
        in_path_ = true;
        write_log(LogLevel::debug,
                  "New server structure from line %lu in configuration file going to 0x%08" PRIxPTR "\n",
                  path.line, reinterpret_cast<std::uintptr_t>(&path));
    }

    void close_path(const Words& words) {
        if (words.size() != 1) {
            write_log(LogLevel::error,
                      "Badly formed path close statement on line %lu in configuration file "
                      "(should look like \"}\")\n",
                      line_.number());
            return;
        }
        in_path_ = false;
    }

    void read_pair(std::string_view key, std::string_view value) {
        // False means an unknown key. A known key with a bad value has been logged by then and
        // gets no second message here.
        if (apply_pair(config_, current_block(), line_.number(), key, line_.value(value))) return;
        write_log(LogLevel::error,
                  "Invalid pair type (%s) specified on line %lu in configuration file, \"%s\"\n",
                  line_.censored(key).c_str(), line_.number(), line_.censored(line_.text()).c_str());
    }

    LineReader line_;
    SocksConfig config_;
    bool in_path_ = false;
};

}  // namespace

std::optional<SocksConfig> read_config(std::FILE* stream) {
    Reader reader{stream};
    reader.read_statements();
    // This tells a read failure from the end of the file. After a failure, the part already read
    // is dropped.
    if (std::ferror(stream)) return std::nullopt;
    return std::move(reader).finish();
}

bool load_config_file(const char* path, SocksConfig& config) {
    const File file{std::fopen(path, "re")};
    // A file that does not open and one that fails during reading both give no value here, so they
    // share the message and the fallback below.
    if (auto loaded = file ? read_config(file.get()) : std::nullopt) {
        config = std::move(*loaded);
        return true;
    }
    write_log(LogLevel::error, "Could not open socks configuration file (%s), assuming all networks local\n",
              path);
    config = {};
    add_local_network(config, config.default_server, 0, everything_local);
    return false;
}

}  // namespace socks
