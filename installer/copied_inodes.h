// The table from a source's inode to the destination made from it. Only copies that preserve hard links
// would enter anything, and install makes none.
#pragma once

#include <sys/types.h>

namespace installer {

// Must run before the first copy.
void init_copied_inode_table();

void forget_copied_inode(ino_t inode, dev_t device);

}  // namespace installer
