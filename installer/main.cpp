// install: copies files into place and sets their attributes, or makes directories.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "installer/command_line.h"
#include "installer/copied_inodes.h"
#include "installer/directories.h"
#include "installer/install_file.h"
#include "installer/usage.h"
#include "support/close_streams.h"
#include "support/file_name.h"
#include "support/file_status.h"
#include "support/program.h"
#include "support/word_match.h"

namespace installer {
namespace {

// The file that starting `program` runs: a name with a slash as it stands, else the first in PATH that
// may be run, as execlp looks for it. Empty where there is none.
std::string program_file(const char* program) {
    if (std::strchr(program, '/')) return program;
    const char* const path = std::getenv("PATH");
    std::string_view folders = path ? path : "/bin:/usr/bin";
    while (true) {
        const std::size_t end = std::min(folders.find(':'), folders.size());
        const std::string_view folder = folders.substr(0, end);
        std::string file = std::string{folder.empty() ? "." : folder}.append("/").append(program);
        const auto status = support::file_status(file.c_str());
        if (status && S_ISREG(status->st_mode) && access(file.c_str(), X_OK) == 0) return file;
        if (end == folders.size()) return {};
        folders.remove_prefix(end + 1);
    }
}

// A backup must spare what later steps of the run reach by name.
void keep_in_use(install_settings& settings, std::span<const std::string> destinations) {
    if (settings.copy.backup_type == support::backups_off) return;
    const std::string program = settings.strip_files ? program_file(settings.strip_program) : std::string{};
    create_in_use(settings.copy, program, destinations);
}

bool install_into(const char* directory, std::span<char* const> sources, install_settings& settings) {
    std::vector<std::string> destinations;
    destinations.reserve(sources.size());
    for (const char* source : sources) {
        destinations.push_back(support::join_file_name_or_die(directory, support::final_component(source)));
    }
    create_dest_identities(settings.copy);
    // A backup must spare every source of the run, not only that of its own copy.
    if (settings.copy.backup_type != support::backups_off) create_src_identities(settings.copy, sources);
    keep_in_use(settings, destinations);
    bool all_installed = true;
    for (std::size_t index = 0; index < sources.size(); ++index) {
        if (settings.copy.to_come) settings.copy.to_come->begin(index);
        all_installed &= install_one_file(sources[index], destinations[index].c_str(), settings);
    }
    return all_installed;
}

bool install_as(const char* source, const char* destination, install_settings& settings) {
    if (settings.make_leading_dirs && !make_leading_directories(destination, settings.copy)) {
        return false;
    }
    keep_in_use(settings, {});
    return install_one_file(source, destination, settings);
}

bool run(Command command) {
    auto& [settings, target_directory, operands] = command;
    if (settings.create_dirs) return install_directories(operands, settings);
    init_copied_inode_table();
    if (target_directory) return install_into(target_directory, operands, settings);
    return install_as(operands[0], operands[1], settings);
}

}  // namespace
}  // namespace installer

int main(int argc, char** argv) {
    support::start_program(argv[0]);
    support::on_bad_argument = installer::usage_failure_exit;
    std::atexit(support::close_input_then_output);
    umask(0);

    return installer::run(installer::parse_command_line(argc, argv)) ? EXIT_SUCCESS : EXIT_FAILURE;
}
