#include "support/backup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/descriptor_numbers.h"
#include "support/file_name.h"
#include "support/file_status.h"
#include "support/saved_errno.h"
#include "support/word_match.h"

namespace support {
namespace {

// Backup numbers stay decimal texts, since a directory may hold one too large for any integer.

// The N of an entry "<prefix>N~"; empty for any other entry.
std::string_view backup_number(std::string_view entry, std::string_view prefix) {
    if (!entry.starts_with(prefix)) return {};
    entry.remove_prefix(prefix.size());
    if (!entry.ends_with('~') || entry.starts_with('0')) return {};
    entry.remove_suffix(1);
    return entry.find_first_not_of("0123456789") == std::string_view::npos ? entry : std::string_view{};
}

std::string numbered_name(std::string_view file, std::string_view number) {
    return std::string{file}.append(".~").append(number).append("~");
}

// Empty when the file has no numbered backup. Where the names cannot be listed, the first one stands for
// all: a rename without replacing finds the free number above it.
std::string highest_backup_number(std::string_view file) {
    std::string highest;
    const DirectoryStream directory = opendir_avoid_std_fds(dir_part_or_die(file).c_str());
    if (!directory) {
        if (entry_status(numbered_name(file, "1").c_str())) highest = "1";
        return highest;
    }
    const std::string prefix = std::string{base_name(file)} + ".~";
    while (const dirent* entry = readdir(directory.get())) {
        if (entry->d_ino == 0) continue;
        const std::string_view number = backup_number(entry->d_name, prefix);
        if (number.size() == highest.size() ? number > highest : number.size() > highest.size()) {
            highest = number;
        }
    }
    return highest;
}

std::string incremented(std::string number) {
    for (auto digit = number.rbegin(); digit != number.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return number;
        }
        *digit = '0';
    }
    return '1' + number;
}

// What a file system answers when it makes no hard links, or no more for this file.
bool links_refused(int error_number) {
    return error_number == EPERM || error_number == EMLINK || error_number == EOPNOTSUPP ||
           error_number == ENOSYS;
}

bool link_then_unlink(int from_folder, const char* from, int to_folder, const char* to) {
    if (linkat(from_folder, from, to_folder, to, 0) != 0) return false;
    if (unlinkat(from_folder, from, 0) == 0) return true;
    const SavedErrno saved;
    unlinkat(to_folder, to, 0);
    return false;
}

bool look_then_rename(int from_folder, const char* from, int to_folder, const char* to) {
    FileStatus taken;
    if (fstatat(to_folder, to, &taken, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return renameat(from_folder, from, to_folder, to) == 0;
}

std::size_t longest_name_beside(std::string_view name) {
    const std::string directory = dir_part_or_die(name);
    errno = 0;
    const long limit = pathconf(directory.c_str(), _PC_NAME_MAX);
    if (limit >= 0) return static_cast<std::size_t>(limit);
    return errno != 0 ? NAME_MAX : SIZE_MAX;
}

std::string with_suffix_that_fits(std::string_view file, std::string_view suffix) {
    std::string name = std::string{file}.append(suffix);
    const std::size_t length = base_name(name).size();
    if (length <= _POSIX_NAME_MAX) return name;
    const std::size_t limit = longest_name_beside(name);
    if (length <= limit) return name;
    const std::size_t base_start = name.size() - final_component(name).size();
    return std::string{file.substr(0, base_start + limit - 1)} + '~';
}

}  // namespace

std::string backup_suffix = "~";

backup_kind backup_kind_match(const char* context, const char* word) {
    const auto index = match_word_or_die(context, word, {backup_words, backup_word_kinds}, on_bad_argument);
    if (index < 0) std::abort();
    return backup_word_kinds[static_cast<std::size_t>(index)];
}

backup_kind backup_kind_from_option(const char* context, const char* word) {
    return word && *word ? backup_kind_match(context, word) : existing_backups;
}

backup_kind backup_kind_from_option_or_env(const char* context, const char* word) {
    if (word && *word) return backup_kind_match(context, word);
    return backup_kind_from_option("$VERSION_CONTROL", std::getenv("VERSION_CONTROL"));
}

backup_name choose_backup_name(std::string_view file, backup_kind kind) {
    const std::string highest = kind == suffix_backups ? "" : highest_backup_number(file);
    const bool numbered = kind == numbered_backups || !highest.empty();
    const std::string suffix = numbered ? numbered_name("", incremented(highest)) : backup_suffix;
    std::string name = with_suffix_that_fits(file, suffix);
    const bool cut = name.size() != file.size() + suffix.size();
    return {std::move(name), numbered && !cut};
}

std::string make_backup_name(std::string_view file, backup_kind kind) {
    return choose_backup_name(file, kind).name;
}

bool rename_without_replacing(int from_folder, const char* from, int to_folder, const char* to) {
    if (renameat2(from_folder, from, to_folder, to, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL) return false;
    if (link_then_unlink(from_folder, from, to_folder, to)) return true;
    return links_refused(errno) && look_then_rename(from_folder, from, to_folder, to);
}

bool rename_to_numbered_backup(int folder, std::string_view file, std::string& name) {
    const std::size_t prefix = file.size() + 2;
    std::string number = name.substr(prefix, name.size() - prefix - 1);
    const std::string entry{final_component(file)};
    while (!rename_without_replacing(folder, entry.c_str(), folder,
                                     std::string{final_component(name)}.c_str())) {
        if (errno != EEXIST) return false;
        number = incremented(number);
        name = numbered_name(file, number);
    }
    return true;
}

}  // namespace support
