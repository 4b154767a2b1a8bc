#include "installer/copy_options.h"

#include <cassert>

#include "installer/source_safety.h"
#include "support/allocation.h"
#include "support/this_process.h"

namespace installer {

void init_copy_options(copy_options& options) {
    options = {};
    options.privileged_chown = options.privileged_perms = support::euid_is_root();
}

void create_dest_identities(copy_options& options) {
    // Found by inode, since a backup name with a slash in its suffix can spell a copy another way.
    options.dest_identities =
        support::chain_hash_create(61, nullptr, support::file_identity_hash_ino, support::file_identity_equal,
                                   support::file_identity_free);
}

void create_src_identities(copy_options& options, std::span<char* const> sources) {
    // Found by inode, so that a backup name hits whichever spelling the source had.
    options.src_identities =
        support::chain_hash_create(61, nullptr, support::file_identity_hash_ino, support::file_identity_equal,
                                   support::file_identity_free);
    // Without the table the sources would go unguarded.
    if (!options.src_identities) support::die_memory_exhausted();
    for (const char* source : sources) remember_source_entries(*options.src_identities, source);
}

void valid_options(const copy_options& options) {
    assert(support::backups_off <= options.backup_type && options.backup_type <= support::numbered_backups);
    assert(SPARSE_NEVER <= options.sparse_mode && options.sparse_mode <= SPARSE_ALWAYS);
    assert(REFLINK_NEVER <= options.reflink_mode && options.reflink_mode <= REFLINK_ALWAYS);
    assert(!(options.hard_link && options.symbolic_link));
    assert(!(options.reflink_mode == REFLINK_ALWAYS && options.sparse_mode != SPARSE_AUTO));
}

}  // namespace installer
