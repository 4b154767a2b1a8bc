// Directory entries held through a descriptor of their folder, and sets of them known by identity alone.
// A name that is looked up again can come to mean another file; a folder that is held open cannot.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "support/chain_hash.h"
#include "support/descriptor.h"
#include "support/file_status.h"

namespace installer {

// One entry of one folder: the file under a name, not the name. `any_name` stands for every entry of the
// file, where the way to it gave no folder (a link of /proc goes straight to its file).
struct EntryIdentity {
    dev_t folder_device = 0;
    ino_t folder_inode = 0;
    std::string name;
    dev_t device = 0;
    ino_t inode = 0;
    bool any_name = false;
};

// Stands for whichever entry the file has.
EntryIdentity any_entry_of(dev_t device, ino_t inode);

// Whether both stand for one entry, which two hard links of a file do not.
bool same_entry(const EntryIdentity& a, const EntryIdentity& b);

// A name as the kernel resolves it at one moment: its folder, held open, and its last component. Every
// later step on the entry goes through the folder.
class Place {
public:
    // Fails with errno when the folder cannot be reached.
    static std::optional<Place> of(const char* path);
    // Another entry of the same folder; `path` names it as a whole.
    std::optional<Place> beside(std::string_view path) const;
    // Follows the entry to another name in its folder.
    void rename(std::string_view path);

    int folder() const { return folder_.get(); }
    // The last component as given, trailing slashes included, so that the kernel keeps their meaning.
    const char* entry() const { return entry_.c_str(); }
    // The whole name as given, for messages.
    const char* path() const { return path_.c_str(); }

    // Describes a symbolic link itself. A failure leaves its cause in errno.
    std::optional<support::FileStatus> status() const;
    // The file of the entry, a symbolic link as such, held whatever later becomes of the name.
    support::Descriptor hold() const;
    EntryIdentity identity(const support::FileStatus& entry) const;

private:
    Place(support::Descriptor folder, const support::FileStatus& folder_status, std::string_view path);

    support::Descriptor folder_;
    support::FileStatus folder_status_;
    std::string entry_;
    std::string path_;
};

// Opens a folder as a handle for the *at calls, without reading it.
support::Descriptor open_folder(int folder, const char* name, bool follow);

// Entries that a run must keep. Comparing with them looks no name up, so it cannot fail.
class EntrySet {
public:
    EntrySet();  // Ends the process when memory runs out: a set that is missing would guard nothing.

    void remember(const EntryIdentity& entry);
    void forget(const EntryIdentity& entry);
    bool holds(const EntryIdentity& entry) const;

    // Some of what the set should hold could not be found, so no entry can be known to be outside it.
    void mark_incomplete() { complete_ = false; }
    bool complete() const { return complete_; }

private:
    support::ChainHashPtr<EntryIdentity> table_;
    bool complete_ = true;
};

}  // namespace installer
