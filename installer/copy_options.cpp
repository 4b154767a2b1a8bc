#include "installer/copy_options.h"

#include <cassert>

#include "installer/source_safety.h"
#include "support/this_process.h"

namespace installer {

void init_copy_options(copy_options& options) {
    options = {};
    options.privileged_chown = options.privileged_perms = support::euid_is_root();
}

void create_dest_identities(copy_options& options) {
    options.dest_identities = std::make_unique<EntrySet>();
}

void create_src_identities(copy_options& options, std::span<char* const> sources) {
    options.src_identities = std::make_unique<EntrySet>();
    for (const char* source : sources) remember_source_entries(*options.src_identities, source);
}

void create_in_use(copy_options& options, const std::string& program,
                   std::span<const std::string> destinations) {
    options.in_use = std::make_unique<EntrySet>();
    if (!program.empty()) remember_source_entries(*options.in_use, program.c_str());
    for (const std::string& destination : destinations) {
        const auto place = Place::of(destination.c_str());
        const auto entry = place ? place->status() : std::nullopt;
        if (entry) options.in_use->remember(place->identity(*entry));
    }
}

void valid_options(const copy_options& options) {
    assert(support::backups_off <= options.backup_type && options.backup_type <= support::numbered_backups);
    assert(SPARSE_NEVER <= options.sparse_mode && options.sparse_mode <= SPARSE_ALWAYS);
    assert(REFLINK_NEVER <= options.reflink_mode && options.reflink_mode <= REFLINK_ALWAYS);
    assert(!(options.hard_link && options.symbolic_link));
    assert(!(options.reflink_mode == REFLINK_ALWAYS && options.sparse_mode != SPARSE_AUTO));
}

}  // namespace installer
