// Mode texts such as 644 or u+x,go=rX: compiled once, then applied to any mode.
#pragma once

#include <sys/types.h>

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace support {

enum class mode_edit_kind {
    edit_plain,
    edit_x_if_any,    // X: also execute, for a directory or what someone may execute already
    edit_copy_class,  // the rights that the class in perm_bits has by then
};
using enum mode_edit_kind;

struct mode_edit {
    char op_char;  // '=', '+' or '-'
    mode_edit_kind kind;
    mode_t who_mask;  // 0 without who letters: then the umask decides
    mode_t perm_bits;
    mode_t named_bits;  // a directory keeps the set-ID bits that are not among these
};

// Absent for an invalid text.
std::optional<std::vector<mode_edit>> parse_mode_spec(std::string_view text);

// The edit that gives a file the mode of another; absent if that one cannot be examined.
std::optional<std::vector<mode_edit>> mode_from_reference_file(const char* name);

// Returns the new permission bits. `changed_bits` receives those that the edits determine.
mode_t apply_mode_spec(mode_t old_mode, bool is_directory, mode_t umask_bits,
                       std::span<const mode_edit> edits, mode_t* changed_bits = nullptr);

}  // namespace support
