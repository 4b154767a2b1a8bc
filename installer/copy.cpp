#include "installer/copy.h"

#include <fcntl.h>

#include <cstdio>
#include <string>

#include "installer/copied_inodes.h"
#include "installer/regular_file.h"
#include "installer/source_safety.h"
#include "support/descriptor.h"
#include "support/program.h"
#include "support/quote.h"
#include "support/report.h"

namespace installer {
namespace {

using support::FileStatus;
using support::quote_for_msg;
using support::quote_for_msg_slot;
using support::report_failure;
using support::translate;

void announce_copy(const char* source, const char* destination, const char* backup) {
    std::printf("%s -> %s", quote_for_msg_slot(0, source), quote_for_msg_slot(1, destination));
    if (backup) std::printf(translate(" (backup: %s)"), quote_for_msg(backup));
    std::putchar('\n');
}

// The backups made in this run, each the entry that its rename moved, in the folder it went into. A name
// cut to fit, a suffix with a slash, or a simple name beside a numbered one can give two files the same
// backup name, and the second must not replace the first.
EntrySet& backups_made() {
    static EntrySet backups;
    return backups;
}

// The place that a copy is to take, and what becomes of the file that has it now.
class Destination {
public:
    Destination(const Place& place, const copy_options& options) : place_{place}, options_{options} {}

    const char* backup() const { return backup_ ? backup_->path() : nullptr; }

    // Touches an existing file only once the source is open, and removes it only while the copy can be
    // given a descriptor.
    bool clear_for(SourceFile& source) {
        const auto old = place_.status();
        if (!old) return errno == ENOENT || report_failure(errno, "cannot stat %s", path());
        if (!may_replace(*old, source)) return false;
        if (wants_backup()) return back_up(source);
        if (options_.remove_existing_dest && !(source.open() && room_for_copy() && remove())) return false;
        return !(S_ISLNK(old->st_mode) && just_created(place_.identity(*old))) ||
               report_failure(0, "will not copy %s through just-created symlink %s", source.name(), path());
    }

    // Puts the backup back where nothing has taken its place: `made` is the failed copy, which may go.
    void restore_backup(const std::optional<FileStatus>& made) const {
        if (!backup_) return;
        if (made) remove_own(*made);
        if (!put_back()) {
            const char* format =
                errno == EEXIST ? "cannot un-backup %s; the backup stays as %s" : "cannot un-backup %s";
            report_failure(errno, format, path(), backup_->path());
        } else if (options_.verbose) {
            std::printf(translate("%s -> %s (unbackup)\n"), quote_for_msg_slot(0, backup_->path()),
                        quote_for_msg_slot(1, path()));
        }
    }

private:
    const char* path() const { return place_.path(); }

    bool wants_backup() const { return options_.backup_type != support::backups_off; }

    bool just_created(const EntryIdentity& entry) const {
        return options_.dest_identities && options_.dest_identities->holds(entry);
    }

    bool may_replace(const FileStatus& old, const SourceFile& source) const {
        if (is_same_file(source.name(), source.examined(), place_, old, wants_backup())) {
            return report_failure(0, "%s and %s are the same file", source.name(), path());
        }
        if (S_ISDIR(old.st_mode)) {
            return report_failure(0, "cannot overwrite directory %s with non-directory", path());
        }
        if (options_.backup_type != support::numbered_backups && just_created(place_.identity(old))) {
            return report_failure(0, "will not overwrite just-created %s with %s", path(), source.name());
        }
        return true;
    }

    bool back_up(SourceFile& source) {
        auto [name, numbered] = support::choose_backup_name(path(), options_.backup_type);
        auto backup = numbered ? place_.beside(name) : Place::of(name.c_str());
        // As where the rename finds nothing to move, ENOENT goes on without a backup: the destination stays
        // where it is, so that creating the copy fails.
        if (!backup) return errno == ENOENT || report_failure(errno, "cannot backup %s", path());
        if (!numbered && !may_take_name(*backup, source)) return false;
        if (!source.open()) return false;

        // What the rename is to move, seen through the same folder just before it.
        const auto moving = place_.status();
        const bool moved =
            moving &&
            (numbered ? support::rename_to_numbered_backup(place_.folder(), path(), name)
                      : renameat(place_.folder(), place_.entry(), backup->folder(), backup->entry()) == 0);
        if (!moved) return errno == ENOENT || report_failure(errno, "cannot backup %s", path());
        if (numbered) backup->rename(name);
        backups_made().remember(backup->identity(*moving));
        backup_ = std::move(backup);
        backed_up_ = *moving;
        return true;
    }

    // Only the file that the backup moved goes back, and only to a name that nothing has taken. Another
    // run may have put its own file under the backup's name meanwhile.
    bool put_back() const {
        // A rename onto the file's own name, or onto another link of it, moved nothing.
        if (holds_backed_up(place_)) return true;
        if (!holds_backed_up(*backup_)) {
            errno = ENOENT;
            return false;
        }
        return support::rename_without_replacing(backup_->folder(), backup_->entry(), place_.folder(),
                                                 place_.entry());
    }

    bool holds_backed_up(const Place& place) const {
        const auto now = place.status();
        return now && support::same_inode(*now, backed_up_);
    }

    // A backup that replaces what has the name must spare the sources, the copies and the backups of this
    // run, the way to the copy's folder, the strip program and the destinations of the operands to come.
    // Where the way of a source could not be followed, it spares everything. A rename onto the file's own
    // name, or onto another link of it, replaces nothing: only the refusals that such a run always met
    // stand, and it goes on to fail as before.
    bool may_take_name(const Place& backup, const SourceFile& source) const {
        const auto taken = backup.status();
        if (!taken) return true;
        const EntryIdentity entry = backup.identity(*taken);
        const auto moving = place_.status();
        const bool replaces = !(moving && support::same_inode(*moving, *taken));
        if (would_destroy_source(source, entry, replaces)) {
            return report_failure(0, "backing up %s would destroy source;  %s not copied", path(),
                                  source.name());
        }
        if (just_created(entry) || backups_made().holds(entry)) {
            return report_failure(0, "will not overwrite just-created %s with backup of %s", backup.path(),
                                  path());
        }
        if (replaces && in_use(entry)) return report_failure(EBUSY, "cannot backup %s", path());
        return true;
    }

    // The strip program and the later operands still reach these by their names. Where the way to the
    // strip program could not be followed, it may stand on anything.
    bool in_use(const EntryIdentity& entry) const {
        const EntrySet* const program = options_.in_use.get();
        return folder_way_stands_on(path(), entry) ||
               (program && (!program->complete() || program->holds(entry))) ||
               (options_.to_come && options_.to_come->holds(entry));
    }

    bool would_destroy_source(const SourceFile& source, const EntryIdentity& entry, bool replaces) const {
        const EntrySet* const sources = options_.src_identities.get();
        if (sources && (sources->holds(entry) || (replaces && !sources->complete()))) return true;
        return replaces ? source_stands_on(source.name(), entry)
                        : source_known_to_stand_on(source.name(), entry);
    }

    // Where the process has no descriptor left, creating the copy is bound to fail, and the file that it was
    // to replace would be lost. Nothing else opens a file before the copy is created.
    bool room_for_copy() const {
        const support::Descriptor room{fcntl(place_.folder(), F_DUPFD_CLOEXEC, 0)};
        return room || report_failure(errno, "cannot create regular file %s", path());
    }

    bool remove() const {
        if (unlinkat(place_.folder(), place_.entry(), 0) != 0 && errno != ENOENT) {
            return report_failure(errno, "cannot remove %s", path());
        }
        if (options_.verbose) std::printf(translate("removed %s\n"), quote_for_msg(path()));
        return true;
    }

    // Only while the name still holds the file that this copy made: another run may have put its own there.
    void remove_own(const FileStatus& made) const {
        const auto now = place_.status();
        if (now && support::same_inode(*now, made)) unlinkat(place_.folder(), place_.entry(), 0);
    }

    const Place& place_;
    const copy_options& options_;
    std::optional<Place> backup_;
    FileStatus backed_up_{};  // what the backup's rename moved
};

std::optional<SourceFile> examine_source(const char* name) {
    const auto status = support::file_status(name);
    if (!status) {
        report_failure(errno, "cannot stat %s", name);
    } else if (S_ISDIR(status->st_mode)) {
        report_failure(0, "omitting directory %s", name);
    } else {
        return SourceFile{name, *status};
    }
    return std::nullopt;
}

// Without its folder the destination is new, and the copy fails only when it is to be created.
copy_outcome copy_without_folder(SourceFile& source, const char* destination, const copy_options& options) {
    const int error_number = errno;
    if (error_number != ENOENT) {
        report_failure(error_number, "cannot stat %s", destination);
    } else {
        if (options.verbose) announce_copy(source.name(), destination, nullptr);
        if (source.open()) report_failure(error_number, "cannot create regular file %s", destination);
    }
    return copy_outcome::failed;
}

copy_outcome copy_node(const char* source_name, const char* destination_name, bool new_dst,
                       const copy_options& options, std::optional<Place>& made_at) {
    auto source = examine_source(source_name);
    if (!source) return copy_outcome::failed;
    auto place = Place::of(destination_name);
    if (!place) return copy_without_folder(*source, destination_name, options);
    Destination destination{*place, options};
    if (!(new_dst || destination.clear_for(*source))) return copy_outcome::failed;
    if (options.verbose) announce_copy(source_name, destination_name, destination.backup());

    std::optional<FileStatus> made;
    const copy_outcome outcome =
        copy_regular_file(*source, *place, options, options.new_file_mode & ALLPERMS, made);
    if (outcome == copy_outcome::failed) {
        forget_copied_inode(source->examined().st_ino, source->examined().st_dev);
        destination.restore_backup(made);
    } else {
        made_at = std::move(place);
    }
    return outcome;
}

}  // namespace

void remember_copy(const Place& place, const support::Descriptor& earlier, const copy_options& options) {
    if (!options.dest_identities) return;
    const auto now = place.status();
    if (now) options.dest_identities->remember(place.identity(*now));
    // Moved away or linked elsewhere, it is known by its inode alone: the step gave no name for it.
    const auto moved = earlier ? support::file_status(earlier.get()) : std::nullopt;
    if (moved && moved->st_nlink > 0 && !(now && support::same_inode(*now, *moved))) {
        options.dest_identities->remember(any_entry_of(moved->st_dev, moved->st_ino));
    }
}

copy_outcome copy_entry(const char* source, const char* destination, bool new_dst,
                        const copy_options& options, std::optional<Place>& made) {
    valid_options(options);
    return copy_node(source, destination, new_dst, options, made);
}

}  // namespace installer
