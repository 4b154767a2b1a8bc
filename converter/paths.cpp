// Path resolution that, unlike realpath(), goes on past parts that do not exist.
#include "converter/paths.h"

#include <sys/stat.h>

#include <algorithm>

namespace OpenSP {
namespace {

namespace fs = std::filesystem;

constexpr int mostLinks = 40;  // The kernel gives up here too.

std::optional<FileId> idOf(const struct stat& status) {
    if (!S_ISREG(status.st_mode)) return std::nullopt;
    return FileId{status.st_dev, status.st_ino};
}

bool follow(const fs::path& path, fs::path& position, int& linksLeft) {
    for (const fs::path& part : path) {
        if (part.empty() || part == ".") continue;
        position = part == ".." ? position.parent_path() : position / part;

        std::error_code error;
        const fs::path target = fs::read_symlink(position, error);
        // Links can lead deeper than a name can reach, and there we would miss further ones.
        if (error == std::errc::filename_too_long) return false;
        if (error) continue;
        position = position.parent_path();
        if (--linksLeft < 0 || !follow(target, position, linksLeft)) return false;
    }
    return true;
}

}  // namespace

std::optional<FileId> FileId::of(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 ? idOf(status) : std::nullopt;
}

std::optional<FileId> FileId::of(int descriptor) {
    struct stat status;
    return ::fstat(descriptor, &status) == 0 ? idOf(status) : std::nullopt;
}

fs::path resolvePath(const fs::path& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    fs::path position;
    int linksLeft = mostLinks;
    return !error && follow(absolute, position, linksLeft) ? position : fs::path{};
}

std::string spellingForReaders(const std::string& path) {
    const fs::path lexical = fs::path{path}.lexically_normal();
    const fs::path file = resolvePath(path);
    return file.empty() || resolvePath(lexical) == file ? lexical.native() : file.native();
}

bool leadsInto(const fs::path& path, const fs::path& directory) {
    const fs::path outer = resolvePath(directory);
    const fs::path inner = resolvePath(path);
    return !outer.empty() && std::ranges::mismatch(outer, inner).in1 == outer.end();
}

void setXmlExtension(std::string& path) {
    if (path.ends_with(".xml")) return;
    if (path.ends_with(".sgm") || path.ends_with(".sgml")) path.erase(path.rfind('.'));
    path += ".xml";
}

}  // namespace OpenSP
