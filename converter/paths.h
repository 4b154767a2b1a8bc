// File names and where they lead.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>

namespace OpenSP {

// Tells one regular file from another, whatever its names. Other kinds of file have none.
struct FileId {
    dev_t device;
    ino_t inode;

    static std::optional<FileId> of(const std::string& path);
    static std::optional<FileId> of(int descriptor);

    bool operator==(const FileId&) const = default;
    bool operator<(const FileId& other) const {
        return std::tie(device, inode) < std::tie(other.device, other.inode);
    }
};

// The absolute path without links, "." or ".." that `path` will lead to once its missing parts exist.
// Empty when that cannot be told, as in a loop of links.
std::filesystem::path resolvePath(const std::filesystem::path& path);

// How to name `path` to a reader that takes ".." back by the spelling, as XML readers do, rather than from
// where a link led: without "." and "..", or absolute where a link would take the reader elsewhere.
std::string spellingForReaders(const std::string& path);

// Whether `path` leads to `directory` or to something below it.
bool leadsInto(const std::filesystem::path& path, const std::filesystem::path& directory);

void setXmlExtension(std::string& path);

}  // namespace OpenSP
