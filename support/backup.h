// Choosing a backup method, and naming a backup file.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace support {

enum class backup_kind {
    backups_off,
    suffix_backups,    // name~
    existing_backups,  // numbered if the file has numbered backups already, else with the suffix
    numbered_backups,  // name.~1~
};
using enum backup_kind;

inline constexpr std::array<std::string_view, 8> backup_words{"none",     "off", "simple",   "never",
                                                              "existing", "nil", "numbered", "t"};
inline constexpr std::array backup_word_kinds{backups_off,      backups_off,      suffix_backups,
                                              suffix_backups,   existing_backups, existing_backups,
                                              numbered_backups, numbered_backups};

extern std::string backup_suffix;

// A bad word is reported as an argument for `context` and ends in on_bad_argument.
backup_kind backup_kind_match(const char* context, const char* word);

// A null or empty word means existing_backups; the second asks $VERSION_CONTROL first.
backup_kind backup_kind_from_option(const char* context, const char* word);
backup_kind backup_kind_from_option_or_env(const char* context, const char* word);

struct backup_name {
    std::string name;
    bool numbered;  // file.~N~, which takes no name that is in use: see rename_to_numbered_backup
};

// `kind` is not backups_off. A name too long for its directory ends in a plain "~" instead, and is not
// numbered. In a directory that can be searched but not read, only the first numbered name is looked for.
backup_name choose_backup_name(std::string_view file, backup_kind kind);
std::string make_backup_name(std::string_view file, backup_kind kind);

// Renames `file` to the numbered `name`, or else to the first higher number that is free; so neither a
// backup that the directory hid from us nor one that a concurrent run has just made is replaced. `name`
// receives the name taken. The last components of both are entries of `folder`, which holds the file.
// A failure leaves its cause in errno.
bool rename_to_numbered_backup(int folder, std::string_view file, std::string& name);

// Fails with EEXIST where `to` is taken. Where the file system cannot refuse atomically, a hard link
// refuses instead; only where links are refused too is `to` looked at first, which leaves a narrow race.
bool rename_without_replacing(int from_folder, const char* from, int to_folder, const char* to);

}  // namespace support
