#include "installer/copied_inodes.h"

#include <string>

#include "support/chain_hash.h"

namespace installer {
namespace {

struct copied_inode {
    ino_t inode;
    dev_t device;
    std::string dest_path;
};

support::ChainHashPtr<copied_inode> copied_inodes;

}  // namespace

void init_copied_inode_table() {
    copied_inodes = support::chain_hash_create<copied_inode>(
        103, nullptr, [](const copied_inode& entry, std::size_t count) { return entry.inode % count; },
        [](const copied_inode& a, const copied_inode& b) {
            return a.inode == b.inode && a.device == b.device;
        },
        [](copied_inode* entry) { delete entry; });
    if (!copied_inodes) support::die_memory_exhausted();
}

void forget_copied_inode(ino_t inode, dev_t device) {
    delete support::chain_hash_remove(*copied_inodes, copied_inode{inode, device, {}});
}

}  // namespace installer
