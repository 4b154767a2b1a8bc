// Making a directory and its ancestors. Each is entered before the next is made, so names stay short and
// nobody can swap a symbolic link in behind us.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "support/file_status.h"
#include "support/savewd.h"

namespace support {

enum class ancestor_outcome { made = 0, made_maybe_unreadable = 1, failed = -1 };

// Makes `component` in the working directory; `name` is the whole name up to it. Sets errno on failure.
using ancestor_mkdir_fn = std::function<ancestor_outcome(const char* name, const char* component)>;
using dir_announce_fn = std::function<void(const char* name)>;

struct AncestorWalk {
    chdir_outcome outcome;
    std::size_t offset;  // when done, where the last component starts; else where the walk stopped
};

// Makes and enters every component but the last.
AncestorWalk create_missing_ancestors(std::string_view name, savewd_state& state,
                                      const ancestor_mkdir_fn& make_ancestor);

struct DirectoryAttributes {
    mode_t mode;
    mode_t mode_bits;  // the bits of `mode` to enforce
    uid_t owner = same_owner;
    gid_t group = same_group;
};

// Without `make_ancestor` the parent must exist. A directory that exists gets the attributes too, unless
// `preserve_existing`. Returns false after a message; a parent that has delegated the work gets true.
bool mkdir_with_ancestors(const char* name, savewd_state& state, const ancestor_mkdir_fn& make_ancestor,
                          const dir_announce_fn& announce, const DirectoryAttributes& attributes,
                          bool preserve_existing);

// Changes only what differs, through the descriptor if there is one. What was `just_made` is not taken to
// be behind a symbolic link. A failure leaves its cause in errno.
bool fix_dir_owner_mode(Descriptor descriptor, const char* name, bool just_made,
                        const DirectoryAttributes& attributes);

}  // namespace support
