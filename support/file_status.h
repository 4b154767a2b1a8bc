// The stat family with its record as the result. A failure leaves its cause in errno.
#pragma once

#include <sys/stat.h>

#include <optional>

namespace support {

using FileStatus = struct stat;

inline constexpr mode_t set_id_bits = S_ISUID | S_ISGID;
inline constexpr mode_t special_mode_bits = set_id_bits | S_ISVTX;
inline constexpr mode_t execute_bits = S_IXUSR | S_IXGRP | S_IXOTH;

// What chown takes for an owner or group that is to stay.
inline constexpr uid_t same_owner = static_cast<uid_t>(-1);
inline constexpr gid_t same_group = static_cast<gid_t>(-1);

// Follows a symbolic link.
inline std::optional<FileStatus> file_status(const char* name) {
    FileStatus status;
    return stat(name, &status) == 0 ? std::optional{status} : std::nullopt;
}

inline std::optional<FileStatus> file_status(int descriptor) {
    FileStatus status;
    return fstat(descriptor, &status) == 0 ? std::optional{status} : std::nullopt;
}

// Describes a symbolic link itself.
inline std::optional<FileStatus> entry_status(const char* name) {
    FileStatus status;
    return lstat(name, &status) == 0 ? std::optional{status} : std::nullopt;
}

inline bool same_inode(const FileStatus& a, const FileStatus& b) {
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev;
}

}  // namespace support
