// The copy engine: decides whether a copy may be made, clears its place, and undoes a backup if it fails.
#pragma once

#include <optional>

#include "installer/copy_options.h"
#include "installer/entries.h"
#include "support/descriptor.h"

namespace installer {

// Follows a source that is a symbolic link and makes a regular file from anything but a directory.
// `new_dst` says that the destination is known not to exist. `made` receives where the copy stands, for
// remember_copy. Needs init_copied_inode_table.
copy_outcome copy_entry(const char* source, const char* destination, bool new_dst,
                        const copy_options& options, std::optional<Place>& made);

// Counts the file that stands at `place` now among the files of this run, which nothing later in the run
// may replace. So it is called once no step can replace that file any more. `earlier` holds what stood
// there before the last such step, if anything; it stays a file of this run wherever it has gone.
void remember_copy(const Place& place, const support::Descriptor& earlier, const copy_options& options);

}  // namespace installer
