#include "installer/copy_options.h"

#include <cassert>
#include <cerrno>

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

namespace {

// The name can hold nothing. Any other failure leaves open what the name holds.
bool holds_nothing(int error_number) {
    return error_number == ENOENT || error_number == ENOTDIR || error_number == ENAMETOOLONG;
}

}  // namespace

DestinationsToCome::DestinationsToCome(std::span<const std::string> destinations)
    : last_of_(destinations.size()), unknown_(destinations.size()) {
    for (std::size_t index = destinations.size(); index-- > 0;) {
        const auto place = Place::of(destinations[index].c_str());
        const auto entry = place ? place->status() : std::nullopt;
        if (!entry) {
            if (!holds_nothing(errno)) {
                unknown_[index] = true;
                ++unknown_left_;
            }
            continue;
        }
        const EntryIdentity identity = place->identity(*entry);
        if (entries_.holds(identity)) continue;
        entries_.remember(identity);
        last_of_[index] = identity;
    }
}

void DestinationsToCome::begin(std::size_t index) {
    if (last_of_[index]) entries_.forget(*last_of_[index]);
    if (unknown_[index]) {
        unknown_[index] = false;
        --unknown_left_;
    }
}

void create_in_use(copy_options& options, const std::string& program,
                   std::span<const std::string> destinations) {
    options.in_use = std::make_unique<EntrySet>();
    if (!program.empty()) remember_source_entries(*options.in_use, program.c_str());
    options.to_come = std::make_unique<DestinationsToCome>(destinations);
}

void valid_options(const copy_options& options) {
    assert(support::backups_off <= options.backup_type && options.backup_type <= support::numbered_backups);
    assert(SPARSE_NEVER <= options.sparse_mode && options.sparse_mode <= SPARSE_ALWAYS);
    assert(REFLINK_NEVER <= options.reflink_mode && options.reflink_mode <= REFLINK_ALWAYS);
    assert(!(options.hard_link && options.symbolic_link));
    assert(!(options.reflink_mode == REFLINK_ALWAYS && options.sparse_mode != SPARSE_AUTO));
}

}  // namespace installer
