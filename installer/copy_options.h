// How the copy engine is to work during one run, and how a copy can end.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "installer/entries.h"
#include "support/backup.h"

namespace installer {

// The engine knows one way each to treat a link as source and a destination that exists.
enum class follow_kind { follow_links = 4 };
enum class prompt_kind { never_ask = 4 };

enum class sparse_kind {
    SPARSE_NEVER = 1,
    SPARSE_AUTO,    // holes where a sparse source has them
    SPARSE_ALWAYS,  // holes wherever a whole block is zero
};
using enum sparse_kind;

enum class reflink_kind { REFLINK_NEVER, REFLINK_AUTO, REFLINK_ALWAYS };
using enum reflink_kind;

// The destinations of the operands still to come, each as it stood at the start of the run: each is for
// its own operand to back up. While one of them could not be examined, any entry may be it.
class DestinationsToCome {
public:
    explicit DestinationsToCome(std::span<const std::string> destinations);

    // The operand at `index` begins, so its destination is no longer to come, unless a later operand has
    // it too.
    void begin(std::size_t index);
    bool holds(const EntryIdentity& entry) const { return unknown_left_ > 0 || entries_.holds(entry); }

private:
    EntrySet entries_;
    std::vector<std::optional<EntryIdentity>> last_of_;  // at each operand, the entry that no later one has
    std::vector<bool> unknown_;                          // at each operand, whether its look failed
    std::size_t unknown_left_ = 0;
};

struct copy_options {
    support::backup_kind backup_type{};
    follow_kind follow_mode{};
    prompt_kind prompt_mode{};
    sparse_kind sparse_mode{};
    mode_t new_file_mode = 0;
    bool specials_as_regular = false;
    bool remove_existing_dest = false;
    bool hard_link = false;
    bool privileged_chown = false;
    bool privileged_perms = false;
    bool keep_times = false;
    bool copy_data = false;
    bool apply_new_file_mode = false;
    bool symbolic_link = false;
    bool verbose = false;
    reflink_kind reflink_mode{};
    std::unique_ptr<EntrySet> dest_identities;  // the files made in this run
    std::unique_ptr<EntrySet> src_identities;   // the entries that the sources stand on
    std::unique_ptr<EntrySet> in_use;           // the way to the strip program, which each strip takes
    std::unique_ptr<DestinationsToCome> to_come;
};

// Whatever went wrong has been reported.
enum class copy_outcome { copied, copied_without_times, failed };

// Switches everything off and notes whether we are root.
void init_copy_options(copy_options& options);

// From now on, a copy does not overwrite an earlier one of this run.
void create_dest_identities(copy_options& options);

// From now on, a backup does not replace any of these sources, nor a link that one leads through.
void create_src_identities(copy_options& options, std::span<char* const> sources);

// From now on, a backup replaces none of the entries that the run still reaches by their names: the file
// `program` (if not empty), which is started again for every copy, with the links on the way to it; and
// the destination of each operand that has not begun, as it stands now, which is for that operand to
// back up.
void create_in_use(copy_options& options, const std::string& program,
                   std::span<const std::string> destinations);

// Aborts for a record that contradicts itself.
void valid_options(const copy_options& options);

}  // namespace installer
