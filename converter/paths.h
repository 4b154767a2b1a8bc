// File names and where they lead.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>

#include "converter/descriptor.h"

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

// Where a file written under a name lands: the folder that holds it, and its name there, with every link on
// the way followed, the name's own too, dangling or not. The way is walked by descriptors, so that no length
// of the path that it resolves to can stop it, and the folder stays open for as long as the slot lives.
class FileSlot {
public:
    // Two names that lead to one slot lead to one file.
    struct Key {
        dev_t device;
        ino_t folder;
        std::string name;
        bool operator==(const Key&) const = default;
        bool operator<(const Key& other) const {
            return std::tie(device, folder, name) < std::tie(other.device, other.folder, other.name);
        }
    };

    // Null where a folder on the way is missing, the path ends in a slash, or links loop.
    static std::optional<FileSlot> of(const std::string& path);

    FileSlot(FileSlot&&) noexcept;
    ~FileSlot();
    FileSlot& operator=(FileSlot&&) = delete;

    // For the calls that take a folder's descriptor and a name in it.
    int folder() const { return folder_.get(); }
    const char* name() const { return key_.name.c_str(); }
    const Key& key() const { return key_; }
    // The folder's descriptor, for one that outlives the slot.
    Descriptor takeFolder() && { return std::move(folder_); }

private:
    FileSlot(Descriptor folder, Key key) : folder_{std::move(folder)}, key_{std::move(key)} {}

    Descriptor folder_;
    Key key_;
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
