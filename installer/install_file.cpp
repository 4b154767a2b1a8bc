#include "installer/install_file.h"

#include <error.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include "installer/compare.h"
#include "installer/copy.h"
#include "installer/entries.h"
#include "support/descriptor.h"
#include "support/file_times.h"
#include "support/program.h"
#include "support/report.h"

namespace installer {
namespace {

using support::report_failure;
using support::report_fatal;

// A strip program takes "-name" for an option, and "@name" for a file that holds more arguments.
std::string as_operand(const std::string& file) {
    return file.starts_with('-') || file.starts_with('@') ? "./" + file : file;
}

void strip(const char* program, const char* file) {
    const std::string operand = as_operand(file);
    std::fflush(stdout);  // Else a child that reports a failure would write what is buffered once more.
    const pid_t child = fork();
    if (child < 0) report_fatal(errno, "fork system call failed");
    if (child == 0) {
        execlp(program, program, operand.c_str(), nullptr);
        error(0, errno, support::translate("cannot run %s"), program);
        _exit(EXIT_FAILURE);
    }

    int status = 0;
    if (waitpid(child, &status, 0) < 0) report_fatal(errno, "waiting for strip");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        report_fatal(0, "strip process terminated abnormally");
    }
}

// The copy, reached through the folder that it was made in and that has been held open since: a folder
// renamed meanwhile cannot lend the later steps to a file that another has put under the name. Without
// the folder, by its name.
struct Installed {
    Installed(const std::optional<Place>& place, const char* destination)
        : folder{place ? place->folder() : AT_FDCWD},
          entry{place ? place->entry() : destination},
          name{destination} {}

    int folder;
    const char* entry;
    const char* name;
};

bool set_times(const Installed& copy, const support::FileStatus& source) {
    return support::set_times_at(copy.folder, copy.entry, support::times_of(source)) ||
           report_failure(errno, "cannot set time stamps for %s", copy.name);
}

// The owner comes first: changing it clears set-ID bits, and those must never apply to the wrong user.
bool set_owner_and_mode(const Installed& copy, const install_settings& settings) {
    const bool keeps_owner =
        settings.owner_id == support::same_owner && settings.group_id == support::same_group;
    if (!keeps_owner &&
        fchownat(copy.folder, copy.entry, settings.owner_id, settings.group_id, AT_SYMLINK_NOFOLLOW) != 0) {
        return report_failure(errno, "cannot change ownership of %s", copy.name);
    }
    return fchmodat(copy.folder, copy.entry, settings.file_mode, 0) == 0 ||
           report_failure(errno, "cannot change permissions of %s", copy.name);
}

}  // namespace

bool install_one_file(const char* source, const char* destination, const install_settings& settings) {
    std::optional<support::FileStatus> original;  // from before the copy changes its access time
    if (settings.copy.keep_times) {
        original = support::file_status(source);
        if (!original) return report_failure(errno, "cannot stat %s", source);
    }

    bool times_right = true;
    std::optional<Place> copy;
    if (!settings.compare_first || needs_copy(source, destination, settings)) {
        const copy_outcome outcome = copy_entry(source, destination, false, settings.copy, copy);
        if (outcome == copy_outcome::failed) return false;
        times_right = outcome == copy_outcome::copied;
    } else {
        copy = Place::of(destination);
    }
    // The strip program may put another file in the copy's place, or move the copy elsewhere.
    support::Descriptor unstripped;
    if (settings.strip_files) {
        if (copy) unstripped = copy->hold();
        strip(settings.strip_program, destination);
    }
    if (copy) remember_copy(*copy, unstripped, settings.copy);
    const Installed installed{copy, destination};
    if (original && (settings.strip_files || !S_ISREG(original->st_mode))) {
        times_right &= set_times(installed, *original);
    }
    return set_owner_and_mode(installed, settings) && times_right;
}

}  // namespace installer
