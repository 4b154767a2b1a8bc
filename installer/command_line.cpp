/*
 * Turns the argument vector into a Command: settings, an optional target directory and the
 * remaining operands. Parser first takes the options one by one, mostly just recording them, and
 * then runs a fixed series of checks and derivations over what was recorded. Later steps rely on
 * earlier ones, for instance on there being an operand at all. A mistake ends the process from
 * wherever it is found, so a Command that is returned has passed every check.
 */
#include "installer/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "installer/owner_ids.h"
#include "installer/usage.h"
#include "support/file_name.h"
#include "support/mode_edits.h"
#include "support/program.h"
#include "support/report.h"

namespace installer {
namespace {

using support::report_fatal;

// Keys for options without a letter. They lie outside ASCII, so they cannot collide with a letter
// in short_options, and none may be -1, which ends the loop in parse.
enum LongOnlyOption {
    preserve_context_option = 128,
    strip_program_option = 129,
    help_option = -130,
    version_option = -131,
};

// "b" has no colon although --backup, which shares its key, may take a word: -b alone never has an
// argument.
constexpr const char* short_options = "bcCsDdg:m:o:pt:TvS:Z:";
constexpr option long_options[] = {
    {"backup", optional_argument, nullptr, 'b'},
    {"compare", no_argument, nullptr, 'C'},
    {"context", required_argument, nullptr, 'Z'},
    {"directory", no_argument, nullptr, 'd'},
    {"group", required_argument, nullptr, 'g'},
    {"mode", required_argument, nullptr, 'm'},
    {"no-target-directory", no_argument, nullptr, 'T'},
    {"owner", required_argument, nullptr, 'o'},
    {"preserve-timestamps", no_argument, nullptr, 'p'},
    {"preserve-context", no_argument, nullptr, preserve_context_option},
    {"strip", no_argument, nullptr, 's'},
    {"strip-program", required_argument, nullptr, strip_program_option},
    {"suffix", required_argument, nullptr, 'S'},
    {"target-directory", required_argument, nullptr, 't'},
    {"verbose", no_argument, nullptr, 'v'},
    {"help", no_argument, nullptr, help_option},
    {"version", no_argument, nullptr, version_option},
    {},
};

void warn(const char* message) {
    support::report_failure(0, message);
}

[[noreturn]] void usage_error(const char* format, const char* operand = nullptr) {
    support::report_failure(0, format, operand);
    usage_failure_exit();
}

[[noreturn]] void not_a_directory(int error_number, const char* name) {
    report_fatal(error_number, "target %s is not a directory", name);
}

[[noreturn]] void failed_to_access(const char* name) {
    // Reads errno, so it must be called before anything else can change it after the failed call.
    report_fatal(errno, "failed to access %s", name);
}

// A name that only a directory can have must name one.
bool is_target_directory(const char* name) {
    const auto status = support::file_status(name);
    // A missing name is no error yet, as the last operand may be the file to create. Other
    // failures leave open what the name is, and are fatal.
    if (!status && errno != ENOENT) failed_to_access(name);
    if (status && S_ISDIR(status->st_mode)) return true;
    const std::string_view component = support::final_component(name);
    // Here the name is either missing or something other than a directory. Only the first has a
    // system error to add to the message; 0 stands for none.
    if (component.empty() || component.ends_with('/')) not_a_directory(status ? 0 : ENOENT, name);
    return false;
}

// A copy stays private until it is stripped and has its owner; the mode that was asked for comes last.
copy_options options_for_installing() {
    copy_options options;
    init_copy_options(options);
    options.follow_mode = follow_kind::follow_links;
    options.prompt_mode = prompt_kind::never_ask;
    options.sparse_mode = SPARSE_AUTO;
    options.reflink_mode = REFLINK_NEVER;
    options.new_file_mode = S_IRUSR | S_IWUSR;
    options.specials_as_regular = true;
    options.remove_existing_dest = true;
    options.copy_data = true;
    options.apply_new_file_mode = true;
    return options;
}

// Options that only matter together with others wait in the parser's own fields; the rest go
// straight into settings_.
class Parser {
public:
    // Callable only on a temporary, because it moves settings_ out and a second call would start
    // from what is left.
    Command parse(int argc, char** argv) && {
        settings_.copy = options_for_installing();
        // getopt_long by default moves operands behind the options as it scans, so that they end
        // up together from optind on.
        for (int key; (key = getopt_long(argc, argv, short_options, long_options, nullptr)) != -1;) {
            take_option(key, optarg);
        }
        // A view into argv, not a copy: the Command that carries it depends on argv staying alive.
        operands_ = {argv + optind, argv + argc};

        // The order decides which of several mistakes is reported.
        check_directory_options();
        choose_backups();
        check_operand_count();
        // Has to follow check_operand_count, which rules out an empty list before back() is used
        // and which must still see target_directory_ as -t alone left it.
        find_target_directory();
        // Has to precede check_strip_and_compare, which looks at the computed file_mode.
        compute_modes();
        check_strip_and_compare();
        if (settings_.owner_name) settings_.owner_id = user_id_or_die(settings_.owner_name);
        if (settings_.group_name) settings_.group_id = group_id_or_die(settings_.group_name);
        return {std::move(settings_), target_directory_, operands_};
    }

private:
    void take_option(int key, const char* argument) {
        switch (key) {
            case 'b':
                make_backups_ = true;
                // Null for -b and for --backup without a word, so a word from an earlier
                // --backup=WORD is kept.
                if (argument) backup_word_ = argument;
                break;
            // Accepted without any effect.
            case 'c': break;
            case 'C': settings_.compare_first = true; break;
            case 'd': settings_.create_dirs = true; break;
            case 'D': settings_.make_leading_dirs = true; break;
            case 'g': settings_.group_name = argument; break;
            case 'm': mode_text_ = argument; break;
            case 'o': settings_.owner_name = argument; break;
            case 'p': settings_.copy.keep_times = true; break;
            case 's':
                settings_.strip_files = true;
                std::signal(SIGCHLD, SIG_DFL);  // An inherited SIG_IGN would discard the program's status.
                break;
            case 'S':
                make_backups_ = true;
                // Replaces the value from the environment. Unlike that value, the option also
                // turns backups on.
                suffix_ = argument;
                break;
            case 't': take_target_directory(argument); break;
            case 'T': no_target_dir_ = true; break;
            case 'v': settings_.copy.verbose = true; break;
            case 'Z': warn("WARNING: ignoring --context (-Z); this kernel is not SELinux-enabled"); break;
            case preserve_context_option:
                warn("WARNING: ignoring --preserve-context; this kernel is not SELinux-enabled");
                break;
            case strip_program_option:
                settings_.strip_program = argument;
                strip_program_given_ = true;
                break;
            case help_option: install_usage(EXIT_SUCCESS);
            case version_option: print_version_and_exit();
            default: usage_failure_exit();
        }
    }

    // Checked as soon as the option is read, so a bad directory is reported ahead of mistakes
    // found after the loop. A missing one is fatal here, unlike a missing last operand.
    void take_target_directory(const char* name) {
        if (target_directory_) report_fatal(0, "multiple target directories specified");
        const auto status = support::file_status(name);
        if (!status) failed_to_access(name);
        if (!S_ISDIR(status->st_mode)) not_a_directory(0, name);
        target_directory_ = name;
    }

    void check_directory_options() const {
        if (!settings_.create_dirs) return;
        if (settings_.strip_files) {
            report_fatal(0, "the strip option may not be used when installing a directory");
        }
        if (target_directory_) report_fatal(0, "target directory not allowed when installing a directory");
    }

    void choose_backups() {
        // Set even when no backups were asked for here, and left alone when neither -S nor the
        // environment gave a suffix.
        if (suffix_) support::backup_suffix = suffix_;
        if (!make_backups_) return;
        settings_.copy.backup_type =
            support::backup_kind_from_option_or_env(support::translate("backup type"), backup_word_);
    }

    // With -d the operands are directories to create, and with -t they are all sources, so in
    // neither case is the last one special.
    bool last_operand_is_destination() const { return !settings_.create_dirs && !target_directory_; }

    void check_operand_count() const {
        if (operands_.empty()) usage_error("missing file operand");
        // A single operand is enough with -d or -t; otherwise it is taken as the source, and the
        // destination is what is missing.
        if (operands_.size() == 1 && last_operand_is_destination()) {
            usage_error("missing destination file operand after %s", operands_[0]);
        }
        if (!no_target_dir_) return;
        if (target_directory_) {
            report_fatal(0, "cannot combine --target-directory (-t) and --no-target-directory (-T)");
        }
        // With -T the second operand is the destination itself, so for "a b c" the message names
        // c.
        if (operands_.size() > 2) usage_error("extra operand %s", operands_[2]);
    }

    void find_target_directory() {
        // With -T the last operand stays in the list even if it is a directory.
        if (no_target_dir_ || !last_operand_is_destination()) return;
        if (is_target_directory(operands_.back())) {
            target_directory_ = operands_.back();
            // For "a b dir" this leaves a and b as the sources. For "a b" where b is no directory
            // both stay, as source and destination; three or more operands without a directory at
            // the end are an error.
            operands_ = operands_.first(operands_.size() - 1);
        } else if (operands_.size() != 2) {
            not_a_directory(0, operands_.back());
        }
    }

    void compute_modes() {
        // Without -m the modes that settings_ started with stay in force.
        if (!mode_text_) return;
        const auto edits = support::parse_mode_spec(mode_text_);
        if (!edits) report_fatal(0, "invalid mode %s", mode_text_);
        // The same edits are worked out separately for files and directories, since a symbolic
        // mode can mean different things for the two. Only the directory call also fills in
        // dir_mode_bits.
        settings_.file_mode = support::apply_mode_spec(0, false, 0, *edits);
        settings_.dir_mode = support::apply_mode_spec(0, true, 0, *edits, &settings_.dir_mode_bits);
    }

    void check_strip_and_compare() const {
        // Only a warning: the program's name stays in the settings, but no stripping was
        // requested.
        if (strip_program_given_ && !settings_.strip_files) {
            warn("WARNING: ignoring --strip-program option as -s option was not specified");
        }
        if (!settings_.compare_first) return;
        if (settings_.copy.keep_times) {
            usage_error("options --compare (-C) and --preserve-timestamps are mutually exclusive");
        }
        if (settings_.strip_files) usage_error("options --compare (-C) and --strip are mutually exclusive");
        if (settings_.file_mode & support::special_mode_bits) {
            warn("the --compare (-C) option is ignored when you specify a mode with non-permission bits");
        }
    }

    install_settings settings_;
    std::span<char* const> operands_;
    const char* target_directory_ = nullptr;
    const char* mode_text_ = nullptr;
    const char* backup_word_ = nullptr;
    // Read when the parser is built, before any option, so that a later -S wins. Null when the
    // variable is unset.
    const char* suffix_ = std::getenv("SIMPLE_BACKUP_SUFFIX");
    bool make_backups_ = false;
    bool no_target_dir_ = false;
    bool strip_program_given_ = false;
};

}  // namespace

Command parse_command_line(int argc, char** argv) {
    return Parser{}.parse(argc, argv);
}

}  // namespace installer
