#include "support/working_dir.h"

#include <cassert>
#include <climits>
#include <string>
#include <string_view>

#include "support/descriptor_numbers.h"
#include "support/report.h"

namespace support {
namespace {

constexpr auto npos = std::string_view::npos;

struct chdir_walker {
    Descriptor fd;  // none while it stands in the working directory
};

void cdb_free(chdir_walker& walker) {
    const bool closed = walker.fd.close();
    assert(closed);
}

bool advance(chdir_walker& walker, std::string_view piece) {
    const int from = walker.fd ? walker.fd.get() : AT_FDCWD;
    Descriptor next{openat(from, std::string{piece}.c_str(), directory_open_flags)};
    if (!next) return false;
    cdb_free(walker);
    walker.fd = std::move(next);
    return true;
}

// How much of the name to open in one step; npos if there is no place to cut it.
std::size_t piece_length(std::string_view name) {
    // Exactly two slashes may introduce a host's name, which must stay with them.
    if (name.starts_with("//") && !name.starts_with("///")) return name.find('/', 2);
    if (name.starts_with('/')) return 1;
    return name.size() < PATH_MAX ? name.size() : name.rfind('/', PATH_MAX - 1);
}

}  // namespace

bool record_working_dir(working_dir_record& record) {
    record = {open_avoid_std_fds(".", O_RDONLY), nullptr};
    if (record.desc) {
        set_close_on_exec(record.desc.get(), true);
    } else {
        record.name.reset(getcwd(nullptr, 0));
    }
    return record.desc || record.name;
}

bool return_to_working_dir(const working_dir_record& record) {
    return record.desc ? fchdir(record.desc.get()) == 0 : chdir_long(record.name.get());
}

void release_working_dir_record(working_dir_record& record) {
    record = {};
}

void die_cannot_save_cwd(int error_number) {
    report_fatal(error_number, "unable to record current working directory");
}

void die_cannot_restore_cwd(int error_number) {
    report_fatal(error_number, "failed to return to initial working directory");
}

bool chdir_long(const char* directory) {
    if (chdir(directory) == 0) return true;
    std::string_view rest = directory;
    // A shorter name is refused for one of its components, which no walk would mend.
    if (errno != ENAMETOOLONG || rest.size() < PATH_MAX) return false;

    chdir_walker walker;
    while (!rest.empty()) {
        const std::size_t length = piece_length(rest);
        if (length == npos) {
            errno = ENAMETOOLONG;
            return false;
        }
        if (!advance(walker, rest.substr(0, length))) return false;
        rest.remove_prefix(std::min(rest.find_first_not_of('/', length), rest.size()));
    }
    return fchdir(walker.fd.get()) == 0;
}

}  // namespace support
