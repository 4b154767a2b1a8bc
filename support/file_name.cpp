#include "support/file_name.h"

#include <error.h>

#include <algorithm>
#include <cerrno>

#include "support/file_status.h"

namespace support {
namespace {

constexpr auto npos = std::string_view::npos;

FileStatus directory_status_or_die(std::string_view name) {
    const std::string directory = dir_part_or_die(name);
    const auto status = file_status(directory.c_str());
    if (!status) error(EXIT_FAILURE, errno, "%s", directory.c_str());
    return *status;
}

}  // namespace

std::string_view final_component(std::string_view name) {
    const std::size_t last = name.find_last_not_of('/');
    return name.substr(last == npos ? name.size() : name.rfind('/', last) + 1);
}

std::size_t base_length(std::string_view name) {
    const std::size_t last = name.find_last_not_of('/');
    return last == npos ? std::min<std::size_t>(name.size(), 1) : last + 1;
}

std::string_view base_name(std::string_view name) {
    const std::string_view component = final_component(name);
    return component.substr(0, base_length(component));
}

std::size_t dir_length(std::string_view name) {
    name.remove_suffix(final_component(name).size());
    return base_length(name);
}

std::string_view dir_part(std::string_view name) {
    const std::size_t length = dir_length(name);
    return length == 0 ? "." : name.substr(0, length);
}

std::string dir_part_or_die(std::string_view name) {
    return std::string{dir_part(name)};
}

Block<char> join_file_name(std::string_view directory, std::string_view file, std::size_t* file_offset) {
    const bool needs_slash = !final_component(directory).empty();
    if (needs_slash) directory = directory.substr(0, base_length(directory));
    const std::string_view relative = file.substr(std::min(file.find_first_not_of('/'), file.size()));
    const std::size_t offset = directory.size() + needs_slash;

    Block<char> joined{static_cast<char*>(std::calloc(offset + relative.size() + 1, 1))};
    if (!joined) return joined;
    directory.copy(joined.get(), npos);
    if (needs_slash) joined[directory.size()] = '/';
    relative.copy(&joined[offset], npos);
    if (file_offset) *file_offset = offset - (offset > 0 && file.starts_with('/'));
    return joined;
}

std::string join_file_name_or_die(std::string_view directory, std::string_view file,
                                  std::size_t* file_offset) {
    const Block<char> joined = join_file_name(directory, file, file_offset);
    if (!joined) die_memory_exhausted();
    return joined.get();
}

bool names_same_entry(std::string_view a, std::string_view b) {
    if (base_name(a) != base_name(b)) return false;
    const FileStatus first = directory_status_or_die(a);
    return same_inode(first, directory_status_or_die(b));
}

}  // namespace support
