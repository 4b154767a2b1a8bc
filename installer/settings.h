// What the command line asks to be done with each file or directory.
#pragma once

#include "installer/copy_options.h"
#include "support/file_status.h"

namespace installer {

inline constexpr mode_t default_mode = 0755;

// Texts point into the argument vector.
struct install_settings {
    bool strip_files = false;
    const char* strip_program = "strip";
    bool create_dirs = false;
    bool make_leading_dirs = false;
    bool compare_first = false;
    const char* owner_name = nullptr;
    const char* group_name = nullptr;
    uid_t owner_id = support::same_owner;
    gid_t group_id = support::same_group;
    mode_t file_mode = default_mode;
    mode_t dir_mode = default_mode;
    mode_t dir_mode_bits = ALLPERMS;  // the bits of dir_mode that are enforced
    copy_options copy;
};

}  // namespace installer
