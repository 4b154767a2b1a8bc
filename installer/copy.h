// The copy engine: decides whether a copy may be made, clears its place, and undoes a backup if it fails.
#pragma once

#include "installer/copy_options.h"

namespace installer {

// Follows a source that is a symbolic link and makes a regular file from anything but a directory.
// `new_dst` says that the destination is known not to exist. Needs init_copied_inode_table.
copy_outcome copy_entry(const char* source, const char* destination, bool new_dst,
                        const copy_options& options);

// Counts a destination that was found up to date among the files of this run, which nothing later in
// the run may replace.
void remember_destination(const char* destination, const copy_options& options);

}  // namespace installer
