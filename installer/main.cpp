// install: copies files into place and sets their attributes, or makes directories.
#include <cstdlib>
#include <string>

#include "installer/command_line.h"
#include "installer/copied_inodes.h"
#include "installer/directories.h"
#include "installer/install_file.h"
#include "installer/usage.h"
#include "support/close_streams.h"
#include "support/file_name.h"
#include "support/program.h"
#include "support/word_match.h"

namespace installer {
namespace {

bool install_into(const char* directory, std::span<char* const> sources, install_settings& settings) {
    create_dest_identities(settings.copy);
    // A backup must spare every source of the run, not only that of its own copy.
    if (settings.copy.backup_type != support::backups_off) create_src_identities(settings.copy, sources);
    bool all_installed = true;
    for (const char* source : sources) {
        const std::string destination =
            support::join_file_name_or_die(directory, support::final_component(source));
        all_installed &= install_one_file(source, destination.c_str(), settings);
    }
    return all_installed;
}

bool install_as(const char* source, const char* destination, const install_settings& settings) {
    if (settings.make_leading_dirs && !make_leading_directories(destination, settings.copy)) {
        return false;
    }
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
