#include "installer/source_safety.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>

#include <optional>
#include <string>

#include "support/file_name.h"
#include "support/read_link.h"

namespace installer {
namespace {

using support::Descriptor;
using support::FileStatus;

// As many links as Linux follows in one lookup.
constexpr int most_links = 40;

enum class way_end { stopped, arrived, lost };

// Resolves a source one component at a time from folders held open, as the kernel does, and visits each
// link on the way and the entry at which it arrives. No name is ever spelt out whole, so the way may be
// longer than any name that the kernel takes.
class Way {
public:
    explicit Way(const char* source) : rest_{source} {}

    // `visit` (entry, whether a link stands for a folder of the way rather than for the last component)
    // returns true to stop.
    template <class Visit>
    way_end walk(Visit visit) {
        if (!begin_text()) return way_end::lost;
        while (const auto name = next_component()) {
            if (const auto end = step(*name, visit)) return *end;
        }
        return way_end::arrived;
    }

private:
    // Sets `last_`.
    std::optional<std::string> next_component() {
        const std::size_t start = rest_.find_first_not_of('/', position_);
        if (start == std::string::npos) return std::nullopt;
        position_ = std::min(rest_.find('/', start), rest_.size());
        last_ = rest_.find_first_not_of('/', position_) == std::string::npos;
        return rest_.substr(start, position_ - start);
    }

    // Where the way ends, if it ends at `name`.
    template <class Visit>
    std::optional<way_end> step(const std::string& name, Visit visit) {
        if (name == ".") return std::nullopt;
        if (name == "..") return go_on_if(enter(open_folder(folder_.get(), "..", false)));
        FileStatus status;
        if (fstatat(folder_.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return way_end::lost;
        const EntryIdentity entry{folder_status_.st_dev, folder_status_.st_ino, name,
                                  status.st_dev,         status.st_ino,         false};
        if (!S_ISLNK(status.st_mode)) {
            if (last_) return visit(entry, false) ? way_end::stopped : way_end::arrived;
            return go_on_if(enter(open_folder(folder_.get(), name.c_str(), false)));
        }
        if (visit(entry, !last_)) return way_end::stopped;
        if (++links_ > most_links) {
            errno = ELOOP;
            return way_end::lost;
        }
        // A link of /proc may lead to its file without any name, so the kernel takes that step.
        if (in_proc_ && last_) return arrive_by_kernel(name, visit);
        if (in_proc_) return go_on_if(enter(open_folder(folder_.get(), name.c_str(), true)));
        return go_on_if(follow(name));
    }

    static std::optional<way_end> go_on_if(bool followed) {
        return followed ? std::nullopt : std::optional{way_end::lost};
    }

    bool enter(Descriptor folder) {
        struct statfs file_system;
        if (!folder || fstat(folder.get(), &folder_status_) != 0 ||
            fstatfs(folder.get(), &file_system) != 0) {
            return false;
        }
        in_proc_ = file_system.f_type == PROC_SUPER_MAGIC;
        folder_ = std::move(folder);
        return true;
    }

    bool begin_text() { return enter(open_folder(AT_FDCWD, rest_.starts_with('/') ? "/" : ".", true)); }

    // The link's text takes its place in what is left to resolve.
    bool follow(const std::string& name) {
        const support::LinkTarget target = support::read_link_at_alloc(folder_.get(), name.c_str());
        if (!target) return false;
        if (*target == '\0') {
            errno = ENOENT;
            return false;
        }
        std::string text = target.get();
        if (!last_) text.append("/").append(rest_, position_);
        rest_ = std::move(text);
        position_ = 0;
        return !rest_.starts_with('/') || begin_text();
    }

    // The file then has no known folder, and every entry of it counts.
    template <class Visit>
    way_end arrive_by_kernel(const std::string& name, Visit visit) {
        const Descriptor file{openat(folder_.get(), name.c_str(), O_PATH | O_CLOEXEC)};
        FileStatus status;
        if (!file || fstat(file.get(), &status) != 0) return way_end::lost;
        return visit(any_entry_of(status.st_dev, status.st_ino), false) ? way_end::stopped : way_end::arrived;
    }

    Descriptor folder_;
    FileStatus folder_status_{};
    bool in_proc_ = false;
    std::string rest_;  // what is left to resolve, from position_ on
    std::size_t position_ = 0;
    bool last_ = false;
    int links_ = 0;
};

way_end meet_on_way(const char* source, const EntryIdentity& endangered, bool folders_count) {
    return Way{source}.walk([&](const EntryIdentity& entry, bool folder) {
        return (folders_count || !folder) && same_entry(entry, endangered);
    });
}

bool on_way(const char* source, const EntryIdentity& endangered, bool folders_count) {
    return meet_on_way(source, endangered, folders_count) != way_end::arrived;
}

}  // namespace

bool source_leads_through(const char* source, const EntryIdentity& entry) {
    return on_way(source, entry, false);
}

bool source_stands_on(const char* source, const EntryIdentity& entry) {
    return on_way(source, entry, true);
}

bool source_known_to_stand_on(const char* source, const EntryIdentity& entry) {
    return meet_on_way(source, entry, true) == way_end::stopped;
}

bool folder_way_stands_on(const char* name, const EntryIdentity& entry) {
    return on_way(support::dir_part_or_die(name).c_str(), entry, true);
}

void remember_source_entries(EntrySet& entries, const char* source) {
    const way_end end = Way{source}.walk([&](const EntryIdentity& entry, bool) {
        entries.remember(entry);
        return false;
    });
    // A source that is not there fails on its own, and takes nothing that a backup could replace.
    if (end == way_end::lost && support::file_status(source)) entries.mark_incomplete();
}

bool is_same_file(const char* source, const FileStatus& source_file, const Place& destination,
                  const FileStatus& destination_entry, bool with_backup) {
    const EntryIdentity destination_identity = destination.identity(destination_entry);
    if (S_ISLNK(destination_entry.st_mode)) return source_leads_through(source, destination_identity);
    if (!support::same_inode(source_file, destination_entry)) return false;

    const auto source_place = Place::of(source);
    const auto source_entry = source_place ? source_place->status() : std::nullopt;
    if (!source_entry) return false;
    if (S_ISLNK(source_entry->st_mode)) return true;
    return (!with_backup && destination_entry.st_nlink <= 1) ||
           same_entry(source_place->identity(*source_entry), destination_identity);
}

}  // namespace installer
