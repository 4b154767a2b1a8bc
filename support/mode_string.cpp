/*
 * Turns the file type and permission bits of a mode into listing text, using a table with one row
 * for each of the three classes.
 */
#include "support/mode_string.h"

namespace support {
namespace {

struct UserClass {
    mode_t read, write, execute, special;
    const char* third_letter;  // for neither bit, execute, special, and both
};

constexpr UserClass user_classes[] = {
    {S_IRUSR, S_IWUSR, S_IXUSR, S_ISUID, "-xSs"},
    {S_IRGRP, S_IWGRP, S_IXGRP, S_ISGID, "-xSs"},
    {S_IROTH, S_IWOTH, S_IXOTH, S_ISVTX, "-xTt"},
};

// The type is a number within S_IFMT, not a set of flags, so it is compared whole.
char type_letter(mode_t mode) {
    switch (mode & S_IFMT) {
        case S_IFREG: return '-';
        case S_IFDIR: return 'd';
        case S_IFBLK: return 'b';
        case S_IFCHR: return 'c';
        case S_IFLNK: return 'l';
        case S_IFIFO: return 'p';
        case S_IFSOCK: return 's';
        default: return '?';
    }
}

}  // namespace

std::string mode_to_string(mode_t mode) {
    std::string text{type_letter(mode)};
    for (const UserClass& rights : user_classes) {
        text += mode & rights.read ? 'r' : '-';
        text += mode & rights.write ? 'w' : '-';
        // Execute counts 1 and the special bit 2: for the owner, 04755 picks index 3, an s, while
        // 04644 picks index 2, an S.
        text += rights.third_letter[(mode & rights.execute ? 1 : 0) + (mode & rights.special ? 2 : 0)];
    }
    return text + ' ';
}

std::string mode_from_stat_to_string(const FileStatus& status) {
    return mode_to_string(status.st_mode);
}

}  // namespace support
