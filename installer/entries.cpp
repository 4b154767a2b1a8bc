/*
 * Reaches directory entries through an open handle on their folder, and compares and collects them
 * by device and inode numbers. A Place resolves the folder part of a path once; its later calls go
 * through that handle, so a folder renamed meanwhile does not divert them. The identity it gives
 * joins the folder's numbers and the name to the file's numbers. An EntrySet keeps its own copies
 * of such identities in a hash table.
 */
#include "installer/entries.h"

#include <fcntl.h>

#include "support/allocation.h"
#include "support/file_name.h"

namespace installer {
namespace {

using support::FileStatus;

// Hard links of one file share a bucket and are told apart by identical(). With a bucket_count of
// 61, inode 130 gives 8.
std::size_t hash_by_inode(const EntryIdentity& entry, std::size_t bucket_count) {
    return entry.inode % bucket_count;
}

// The equality of the table, stricter than same_entry, which would not do here: two hard links
// both match an any_name entry of their file, yet not each other. Here any_name must agree as
// well.
bool identical(const EntryIdentity& a, const EntryIdentity& b) {
    return a.inode == b.inode && a.device == b.device && a.any_name == b.any_name &&
           a.folder_inode == b.folder_inode && a.folder_device == b.folder_device && a.name == b.name;
}

void free_entry(EntryIdentity* entry) {
    delete entry;
}

// The entry that a name ends in: its final component, or "." for the root. An empty name stays empty,
// which the kernel finds nowhere.
std::string entry_of(std::string_view path) {
    const std::string_view component = support::final_component(path);
    return component.empty() && !path.empty() ? "." : std::string{component};
}

}  // namespace

EntryIdentity any_entry_of(dev_t device, ino_t inode) {
    return {0, 0, {}, device, inode, true};
}

bool same_entry(const EntryIdentity& a, const EntryIdentity& b) {
    if (a.inode != b.inode || a.device != b.device) return false;
    return a.any_name || b.any_name ||
           (a.folder_inode == b.folder_inode && a.folder_device == b.folder_device && a.name == b.name);
}

support::Descriptor open_folder(int folder, const char* name, bool follow) {
    // O_PATH needs no read permission on the folder. Where links are not followed, O_DIRECTORY
    // makes a link as last component fail instead of giving a handle on the link.
    const int flags = O_PATH | O_DIRECTORY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
    return support::Descriptor{openat(folder, name, flags)};
}

Place::Place(support::Descriptor folder, const FileStatus& folder_status, std::string_view path)
    : folder_{std::move(folder)}, folder_status_{folder_status}, entry_{entry_of(path)}, path_{path} {}

std::optional<Place> Place::of(const char* path) {
    support::Descriptor folder = open_folder(AT_FDCWD, support::dir_part_or_die(path).c_str(), true);
    if (!folder) return std::nullopt;
    const auto status = support::file_status(folder.get());
    if (!status) return std::nullopt;
    return Place{std::move(folder), *status, path};
}

std::optional<Place> Place::beside(std::string_view path) const {
    // Each Place owns a descriptor, so either can be destroyed first. Both refer to the same open
    // folder, which is why the recorded status holds for the new one too. The duplicate is closed
    // on exec, so a program started later does not inherit it.
    support::Descriptor folder{fcntl(folder_.get(), F_DUPFD_CLOEXEC, 0)};
    if (!folder) return std::nullopt;
    return Place{std::move(folder), folder_status_, path};
}

// Renames nothing on disk; it only makes this Place refer to the new name.
void Place::rename(std::string_view path) {
    entry_ = entry_of(path);
    path_ = path;
}

std::optional<FileStatus> Place::status() const {
    FileStatus status;
    if (fstatat(folder_.get(), entry_.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return status;
}

support::Descriptor Place::hold() const {
    return support::Descriptor{openat(folder_.get(), entry_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)};
}

// `entry` must be a status of this very entry, since its numbers are taken unchecked. The folder's
// numbers are those recorded when the folder was opened.
EntryIdentity Place::identity(const FileStatus& entry) const {
    return {folder_status_.st_dev, folder_status_.st_ino, std::string{support::base_name(entry_)},
            entry.st_dev,          entry.st_ino,          false};
}

EntrySet::EntrySet() : table_{support::chain_hash_create(61, nullptr, hash_by_inode, identical, free_entry)} {
    if (!table_) support::die_memory_exhausted();
}

void EntrySet::remember(const EntryIdentity& entry) {
    auto* const stored = new EntryIdentity{entry};
    const EntryIdentity* const kept = support::chain_hash_insert(*table_, stored);
    if (!kept) support::die_memory_exhausted();
    // The table already held an identical entry and kept that one, so the new copy is still ours
    // to free.
    if (kept != stored) free_entry(stored);
}

void EntrySet::forget(const EntryIdentity& entry) {
    free_entry(support::chain_hash_remove(*table_, entry));
}

bool EntrySet::holds(const EntryIdentity& entry) const {
    // An entry is also held if its file was remembered under any name, which is a separate key and
    // needs a second lookup.
    if (support::chain_hash_lookup(*table_, entry)) return true;
    return support::chain_hash_lookup(*table_, any_entry_of(entry.device, entry.inode));
}

}  // namespace installer
