#include "installer/usage.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support/file_name.h"
#include "support/program.h"
#include "support/version_text.h"

namespace installer {
namespace {

using support::translate;

constexpr const char* package_name = "Ardane Hobwerk";
constexpr const char* translation_address = "https://example.org/translation/";

constexpr const char* synopsis = "Usage: %s [OPTION]... [-T] SOURCE DEST\n"
                                 "  or:  %s [OPTION]... SOURCE... DIRECTORY\n"
                                 "  or:  %s [OPTION]... -t DIRECTORY SOURCE...\n"
                                 "  or:  %s [OPTION]... -d DIRECTORY...\n";

// Each piece is one entry of the message catalog.
constexpr const char* help_pieces[] = {
    "\nThis install program copies files (often just compiled) into destination\n"
    "locations you choose.  If you want to download and install a ready-to-use\n"
    "package on a Ardane/Linux system, you should instead be using a package manager\n"
    "like yum(1) or apt-get(1).\n"
    "\nIn the first three forms, copy SOURCE to DEST or multiple SOURCE(s) to\n"
    "the existing DIRECTORY, while setting permission modes and owner/group.\n"
    "In the 4th form, create all components of the given DIRECTORY(ies).\n",

    "\nMandatory arguments to long options are mandatory for short options too.\n",

    "      --backup[=CONTROL]  make a backup of each existing destination file\n"
    "  -b                  like --backup but does not accept an argument\n"
    "  -c                  (ignored)\n"
    "  -C, --compare       compare each pair of source and destination files, and\n"
    "                        in some cases, do not modify the destination at all\n"
    "  -d, --directory     treat all arguments as directory names; create all\n"
    "                        components of the specified directories\n",

    "  -D                  create all leading components of DEST except the last,\n"
    "                        then copy SOURCE to DEST\n"
    "  -g, --group=GROUP   set group ownership, instead of process' current group\n"
    "  -m, --mode=MODE     set permission mode (as in chmod), instead of rwxr-xr-x\n"
    "  -o, --owner=OWNER   set ownership (super-user only)\n",

    "  -p, --preserve-timestamps   apply access/modification times of SOURCE files\n"
    "                        to corresponding destination files\n"
    "  -s, --strip         strip symbol tables\n"
    "      --strip-program=PROGRAM  program used to strip binaries\n"
    "  -S, --suffix=SUFFIX  override the usual backup suffix\n"
    "  -t, --target-directory=DIRECTORY  copy all SOURCE arguments into DIRECTORY\n"
    "  -T, --no-target-directory  treat DEST as a normal file\n"
    "  -v, --verbose       print the name of each directory as it is created\n",

    "      --preserve-context  preserve SELinux security context\n"
    "  -Z, --context=CONTEXT  set SELinux security context of files and directories\n",

    "      --help     display this help and exit\n",

    "      --version  output version information and exit\n",

    "\nThe backup suffix is '~', unless set with --suffix or SIMPLE_BACKUP_SUFFIX.\n"
    "The version control method may be selected via the --backup option or through\n"
    "the VERSION_CONTROL environment variable.  Here are the values:\n\n",

    "  none, off       never make backups (even if --backup is given)\n"
    "  numbered, t     make numbered backups\n"
    "  existing, nil   numbered if numbered backups exist, simple otherwise\n"
    "  simple, never   always make simple backups\n",
};

void print_addresses() {
    const std::string name{support::final_component(support::current_program_name)};
    std::printf(translate("\nReport %s bugs to %s\n"), name.c_str(), support::bug_address);
    std::printf(translate("%s home page: <%s>\n"), package_name, support::home_page_address);
    std::printf(translate("General help using Ardane software: <%s>\n"), support::help_address);
    const char* language = std::setlocale(LC_MESSAGES, nullptr);
    if (language && !std::string_view{language}.starts_with("en_")) {
        std::printf(translate("Report %s translation bugs to <%s>\n"), name.c_str(), translation_address);
    }
    std::printf(translate("For complete documentation, run: info hobwerk '%s invocation'\n"), name.c_str());
}

}  // namespace

void install_usage(int status) {
    const char* const name = support::current_program_name;
    if (status == EXIT_SUCCESS) {
        std::printf(translate(synopsis), name, name, name, name);
        for (const char* piece : help_pieces) std::fputs(translate(piece), stdout);
        print_addresses();
    } else {
        std::fprintf(stderr, translate("Try '%s --help' for more information.\n"), name);
    }
    std::exit(status);
}

void usage_failure_exit() {
    install_usage(EXIT_FAILURE);
}

void print_version_and_exit() {
    support::print_version_text(stdout, "install", package_name, "8.21", "the Varnoth developers");
    std::exit(EXIT_SUCCESS);
}

}  // namespace installer
