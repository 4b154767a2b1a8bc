/*
 * Answers file operators from the status of the files they name. test_file settles the permission
 * and symbolic link letters itself; for the others it fetches the status and hands it to
 * test_status, which looks at the one property that the letter asks about. The binary operators
 * fetch something from both files and compare the two.
 */
#include "expression-tester/file_tests.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <optional>
#include <utility>

#include "support/file_status.h"

namespace tester {
namespace {

using support::file_status;
using Time = std::pair<time_t, long>;

Time comparable(const timespec& time) {
    // Pairs order by seconds first and by nanoseconds only on a tie, so {5, 900} comes before {6,
    // 100}.
    return {time.tv_sec, time.tv_nsec};
}

std::optional<Time> stat_mtime(const char* name) {
    const auto status = file_status(name);
    if (!status) return std::nullopt;
    return comparable(status->st_mtim);
}

bool is_symbolic_link(const char* name) {
    const auto entry = support::entry_status(name);
    return entry && S_ISLNK(entry->st_mode);
}

bool test_status(char letter, const support::FileStatus& status) {
    switch (letter) {
        case 'a':
        case 'e': return true;
        case 'b': return S_ISBLK(status.st_mode);
        case 'c': return S_ISCHR(status.st_mode);
        case 'd': return S_ISDIR(status.st_mode);
        case 'f': return S_ISREG(status.st_mode);
        case 'p': return S_ISFIFO(status.st_mode);
        case 'S': return S_ISSOCK(status.st_mode);
        case 'g': return status.st_mode & S_ISGID;
        case 'u': return status.st_mode & S_ISUID;
        case 'k': return status.st_mode & S_ISVTX;
        case 's': return status.st_size > 0;
        case 'O': return status.st_uid == geteuid();
        case 'G': return status.st_gid == getegid();
        case 'N': return comparable(status.st_mtim) > comparable(status.st_atim);
        // Reached if the evaluator passes on a letter that neither test_file nor this switch
        // handles, so a new letter needs a case in one of the three.
        default: std::abort();
    }
}

}  // namespace

bool test_file(char letter, const char* name) {
    switch (letter) {
        // Asks for the effective user and group, which access() would not do.
        case 'r': return euidaccess(name, R_OK) == 0;
        case 'w': return euidaccess(name, W_OK) == 0;
        case 'x': return euidaccess(name, X_OK) == 0;
        case 'h':
        case 'L': return is_symbolic_link(name);
        default: {
            const auto status = file_status(name);
            return status && test_status(letter, *status);
        }
    }
}

bool is_newer(const char* name, const char* other) {
    // An empty optional orders below any time and equals another empty one, so of two missing
    // files neither is newer.
    return stat_mtime(name) > stat_mtime(other);
}

bool is_older(const char* name, const char* other) {
    return stat_mtime(name) < stat_mtime(other);
}

bool is_same_file(const char* name, const char* other) {
    const auto first = file_status(name);
    const auto second = file_status(other);
    return first && second && support::same_inode(*first, *second);
}

bool is_terminal(std::string_view descriptor) {
    int number = -1;
    const auto result = std::from_chars(descriptor.data(), descriptor.data() + descriptor.size(), number);
    // A number too large for int, such as 99999999999, sets an error code, and isatty is not
    // asked.
    return result.ec == std::errc{} && isatty(number);
}

}  // namespace tester
