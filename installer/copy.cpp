#include "installer/copy.h"

#include <cstdio>
#include <optional>
#include <string>

#include "installer/copied_inodes.h"
#include "installer/regular_file.h"
#include "installer/source_safety.h"
#include "support/allocation.h"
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

void announce_copy(const char* source, const char* destination, const std::optional<std::string>& backup) {
    std::printf("%s -> %s", quote_for_msg_slot(0, source), quote_for_msg_slot(1, destination));
    if (backup) std::printf(translate(" (backup: %s)"), quote_for_msg(backup->c_str()));
    std::putchar('\n');
}

// The backups made in this run. A name cut to fit, a suffix with a slash, or a simple name beside a
// numbered one can give two files the same backup name, and the second must not replace the first.
support::chain_hash<support::file_identity>& backups_made() {
    static const support::ChainHashPtr<support::file_identity> table =
        support::chain_hash_create(61, nullptr, support::file_identity_hash_ino, support::file_identity_equal,
                                   support::file_identity_free);
    if (!table) support::die_memory_exhausted();
    return *table;
}

// The name that a copy is to get, and what becomes of the file that has it now.
class Destination {
public:
    Destination(const char* name, const copy_options& options) : name_{name}, options_{options} {}

    const std::optional<std::string>& backup() const { return backup_; }

    // Touches an existing file only once the source is open.
    bool clear_for(SourceFile& source) {
        const auto old = support::entry_status(name_);
        if (!old) return errno == ENOENT || report_failure(errno, "cannot stat %s", name_);
        if (!may_replace(*old, source)) return false;
        if (wants_backup()) return back_up(source);
        if (options_.remove_existing_dest && !(source.open() && remove())) return false;
        return !(S_ISLNK(old->st_mode) && just_created(*old)) ||
               report_failure(0, "will not copy %s through just-created symlink %s", source.name(), name_);
    }

    void restore_backup() const {
        if (!backup_) return;
        if (std::rename(backup_->c_str(), name_) != 0) {
            report_failure(errno, "cannot un-backup %s", name_);
        } else if (options_.verbose) {
            std::printf(translate("%s -> %s (unbackup)\n"), quote_for_msg_slot(0, backup_->c_str()),
                        quote_for_msg_slot(1, name_));
        }
    }

    void remember_as_created() const { remember_destination(name_, options_); }

private:
    bool wants_backup() const { return options_.backup_type != support::backups_off; }

    bool just_created(const FileStatus& old) const { return just_created(name_, old); }

    bool just_created(const char* name, const FileStatus& status) const {
        return support::file_identity_seen(options_.dest_identities.get(), name, status);
    }

    bool may_replace(const FileStatus& old, const SourceFile& source) const {
        if (is_same_file(source.name(), source.examined(), name_, old, wants_backup())) {
            return report_failure(0, "%s and %s are the same file", source.name(), name_);
        }
        if (S_ISDIR(old.st_mode)) {
            return report_failure(0, "cannot overwrite directory %s with non-directory", name_);
        }
        if (options_.backup_type != support::numbered_backups && just_created(old)) {
            return report_failure(0, "will not overwrite just-created %s with %s", name_, source.name());
        }
        return true;
    }

    bool back_up(SourceFile& source) {
        auto [backup, numbered] = support::choose_backup_name(name_, options_.backup_type);
        if (!numbered && !may_take_name(backup.c_str(), source)) return false;
        if (!source.open()) return false;
        const bool moved = numbered ? support::rename_to_numbered_backup(name_, backup)
                                    : std::rename(name_, backup.c_str()) == 0;
        if (!moved) return errno == ENOENT || report_failure(errno, "cannot backup %s", name_);
        if (const auto status = support::entry_status(backup.c_str())) {
            support::remember_file_identity(&backups_made(), backup, *status);
        }
        backup_ = std::move(backup);
        return true;
    }

    // A backup that replaces what has the name must spare the sources, the copies and the backups of this
    // run.
    bool may_take_name(const char* backup, const SourceFile& source) const {
        const auto taken = support::entry_status(backup);
        if (!taken) return true;
        if (source_stands_on(source.name(), backup) ||
            support::file_identity_seen(options_.src_identities.get(), backup, *taken)) {
            return report_failure(0, "backing up %s would destroy source;  %s not copied", name_,
                                  source.name());
        }
        if (just_created(backup, *taken) || support::file_identity_seen(&backups_made(), backup, *taken)) {
            return report_failure(0, "will not overwrite just-created %s with backup of %s", backup, name_);
        }
        return true;
    }

    bool remove() const {
        if (unlink(name_) != 0 && errno != ENOENT) return report_failure(errno, "cannot remove %s", name_);
        if (options_.verbose) std::printf(translate("removed %s\n"), quote_for_msg(name_));
        return true;
    }

    const char* name_;
    const copy_options& options_;
    std::optional<std::string> backup_;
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

copy_outcome copy_node(const char* source_name, const char* destination_name, bool new_dst,
                       const copy_options& options) {
    auto source = examine_source(source_name);
    Destination destination{destination_name, options};
    if (!source || !(new_dst || destination.clear_for(*source))) return copy_outcome::failed;
    if (options.verbose) announce_copy(source_name, destination_name, destination.backup());

    const copy_outcome outcome =
        copy_regular_file(*source, destination_name, options, options.new_file_mode & ALLPERMS);
    if (outcome == copy_outcome::failed) {
        forget_copied_inode(source->examined().st_ino, source->examined().st_dev);
        destination.restore_backup();
    } else {
        destination.remember_as_created();
    }
    return outcome;
}

}  // namespace

void remember_destination(const char* destination, const copy_options& options) {
    if (!options.dest_identities) return;
    if (const auto status = support::entry_status(destination)) {
        support::remember_file_identity(options.dest_identities.get(), destination, *status);
    }
}

copy_outcome copy_entry(const char* source, const char* destination, bool new_dst,
                        const copy_options& options) {
    valid_options(options);
    return copy_node(source, destination, new_dst, options);
}

}  // namespace installer
