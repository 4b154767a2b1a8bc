#include "installer/source_safety.h"

#include <sys/param.h>

#include <string>

#include "support/file_name.h"
#include "support/read_link.h"

namespace installer {
namespace {

using support::FileStatus;

enum class way_end { stopped, arrived, lost };

// Visits the source's entry, each link that it leads through and the entry at which it arrives, until
// `visit` returns true.
template <class Visit>
way_end walk_way(const char* source, Visit visit) {
    std::string name = source;
    // Linux follows twice as many links as MAXSYMLINKS says.
    for (int links = 0; links <= 2 * MAXSYMLINKS; ++links) {
        const auto status = support::entry_status(name.c_str());
        if (!status) break;
        if (visit(name, *status)) return way_end::stopped;
        if (!S_ISLNK(status->st_mode)) return way_end::arrived;
        const auto target =
            support::read_link_with_hint(name.c_str(), static_cast<std::size_t>(status->st_size));
        if (!target) break;
        name = *target == '/' ? target.get()
                              : support::join_file_name_or_die(support::dir_part(name), target.get());
    }
    return way_end::lost;
}

}  // namespace

bool source_leads_through(const char* source, const char* entry) {
    const auto endangered = support::entry_status(entry);
    if (!endangered) return false;

    const way_end end = walk_way(source, [&](const std::string& name, const FileStatus& status) {
        return support::same_inode(status, *endangered) &&
               (status.st_nlink == 1 || support::names_same_entry(name, entry));
    });
    if (end != way_end::lost) return end == way_end::stopped;

    // The trail is lost, perhaps to a name that grew too long: any link of the file may be the one.
    const auto file = support::file_status(source);
    return file && support::same_inode(*file, *endangered);
}

void remember_source_entries(support::chain_hash<support::file_identity>& table, const char* source) {
    walk_way(source, [&](const std::string& name, const FileStatus& status) {
        support::remember_file_identity(&table, name, status);
        return false;
    });
}

bool is_same_file(const char* source, const FileStatus& source_file, const char* destination,
                  const FileStatus& destination_entry, bool with_backup) {
    if (S_ISLNK(destination_entry.st_mode)) return source_leads_through(source, destination);
    if (!support::same_inode(source_file, destination_entry)) return false;

    const auto source_entry = support::entry_status(source);
    if (!source_entry) return false;
    if (S_ISLNK(source_entry->st_mode)) return true;
    return (!with_backup && destination_entry.st_nlink <= 1) ||
           support::names_same_entry(source, destination);
}

}  // namespace installer
