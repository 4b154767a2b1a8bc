#include "support/directory_names.h"

#include <string_view>

namespace support {

DirectoryNames read_dir_stream_names(DIR* stream) {
    if (!stream) return std::nullopt;
    std::vector<std::string> names;
    while (true) {
        errno = 0;
        const dirent* entry = readdir(stream);
        if (!entry) break;
        const std::string_view name = entry->d_name;
        if (!name.empty() && name != "." && name != "..") names.emplace_back(name);
    }
    if (errno != 0) return std::nullopt;
    return names;
}

DirectoryNames read_dir_stream_names_close(DirectoryStream stream) {
    DirectoryNames names = read_dir_stream_names(stream.get());
    if (names && closedir(stream.release()) != 0) return std::nullopt;
    return names;
}

DirectoryNames read_dir_names(const char* directory) {
    return read_dir_stream_names_close(opendir_avoid_std_fds(directory));
}

DirectoryNames read_dir_fd_names(Descriptor directory) {
    if (!directory) errno = EBADF;
    return read_dir_stream_names_close(directory_stream_of(std::move(directory)));
}

}  // namespace support
