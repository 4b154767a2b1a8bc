#include "installer/compare.h"

#include <array>
#include <cstring>

#include "support/byte_io.h"
#include "support/descriptor_numbers.h"

namespace installer {
namespace {

using support::Descriptor;
using support::FileStatus;

using Chunk = std::array<std::byte, 4096>;

bool is_plain_file(const std::optional<FileStatus>& status) {
    return status && S_ISREG(status->st_mode) && !(status->st_mode & support::special_mode_bits);
}

bool has_wanted_attributes(const FileStatus& file, const install_settings& settings) {
    return (file.st_mode & ALLPERMS) == settings.file_mode &&
           file.st_uid == (settings.owner_id == support::same_owner ? getuid() : settings.owner_id) &&
           file.st_gid == (settings.group_id == support::same_group ? getgid() : settings.group_id);
}

// The number of bytes read, which is short only at the end of the file; absent after an error.
std::optional<std::size_t> read_chunk(const Descriptor& file, Chunk& chunk) {
    const std::size_t count = support::read_all_bytes(file.get(), chunk);
    if (count < chunk.size() && errno != 0) return std::nullopt;
    return count;
}

bool have_same_contents(const char* source, const char* destination) {
    const Descriptor first = support::open_avoid_std_fds(source, O_RDONLY);
    const Descriptor second = support::open_avoid_std_fds(destination, O_RDONLY);
    if (!first || !second) return false;

    Chunk a;
    Chunk b;
    while (true) {
        const auto count = read_chunk(first, a);
        if (!count || count != read_chunk(second, b) || std::memcmp(a.data(), b.data(), *count) != 0) {
            return false;
        }
        if (*count < a.size()) return true;
    }
}

}  // namespace

bool needs_copy(const char* source, const char* destination, const install_settings& settings) {
    const auto from = support::entry_status(source);
    const auto to = support::entry_status(destination);
    const bool up_to_date = is_plain_file(from) && is_plain_file(to) && from->st_size == to->st_size &&
                            has_wanted_attributes(*to, settings) && have_same_contents(source, destination);
    return !up_to_date;
}

}  // namespace installer
