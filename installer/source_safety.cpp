#include "installer/source_safety.h"

#include <sys/param.h>

#include <algorithm>
#include <string>

#include "support/file_name.h"
#include "support/read_link.h"

namespace installer {
namespace {

using support::FileStatus;

enum class way_end { stopped, arrived, lost };

// Resolves the source one component at a time, as the kernel does, and visits each link on the way and
// the entry at which it arrives, until `visit` returns true. `visit` learns whether a link stands for a
// folder of the way rather than for the last component.
template <class Visit>
way_end walk_way(const char* source, Visit visit) {
    std::string reached;  // Folders only, so the kernel finds a name below it as we do.
    std::string rest = source;
    // Linux follows twice as many links as MAXSYMLINKS says.
    for (int links = 0; links <= 2 * MAXSYMLINKS;) {
        if (rest.starts_with('/')) reached = "/";
        const std::size_t start = rest.find_first_not_of('/');
        if (start == std::string::npos) return way_end::arrived;
        const std::size_t end = std::min(rest.find('/', start), rest.size());
        std::string name = support::join_file_name_or_die(reached, rest.substr(start, end - start));
        const std::size_t next = rest.find_first_not_of('/', end);
        const bool last = next == std::string::npos;
        rest.erase(0, last ? rest.size() : next);

        const auto status = support::entry_status(name.c_str());
        if (!status) break;
        if (!S_ISLNK(status->st_mode)) {
            if (last) return visit(name, *status, false) ? way_end::stopped : way_end::arrived;
            reached = std::move(name);
            continue;
        }
        if (visit(name, *status, !last)) return way_end::stopped;
        const auto target =
            support::read_link_with_hint(name.c_str(), static_cast<std::size_t>(status->st_size));
        if (!target || *target == '\0') break;
        if (!last) rest.insert(0, 1, '/');
        rest.insert(0, target.get());
        ++links;
    }
    return way_end::lost;
}

bool on_way(const char* source, const char* entry, bool folders_count) {
    const auto endangered = support::entry_status(entry);
    if (!endangered) return false;

    const way_end end = walk_way(source, [&](const std::string& name, const FileStatus& status, bool folder) {
        return (folders_count || !folder) && support::same_inode(status, *endangered) &&
               (status.st_nlink == 1 || support::names_same_entry(name, entry));
    });
    if (end != way_end::lost) return end == way_end::stopped;

    // The trail is lost, perhaps to a name that grew too long: any link of the file may be the one.
    const auto file = support::file_status(source);
    return file && support::same_inode(*file, *endangered);
}

}  // namespace

bool source_leads_through(const char* source, const char* entry) {
    return on_way(source, entry, false);
}

bool source_stands_on(const char* source, const char* entry) {
    return on_way(source, entry, true);
}

void remember_source_entries(support::chain_hash<support::file_identity>& table, const char* source) {
    walk_way(source, [&](const std::string& name, const FileStatus& status, bool) {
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
