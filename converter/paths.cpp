// Path resolution that, unlike realpath(), goes on past parts that do not exist; by descriptors where a
// resolved path could grow past what the system takes.
#include "converter/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <utility>
#include <vector>

#include "converter/descriptor_room.h"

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

Descriptor openFolder(int at, const char* name) {
    return openMakingRoom([&] { return ::openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC); });
}

std::optional<std::string> linkTarget(int at, const std::string& name) {
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(at, name.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<size_t>(length) == target.size()) return std::nullopt;
    target.resize(static_cast<size_t>(length));
    return target;
}

// The parts of `path` go first, an empty one for each slash that ends it or stands twice.
void prepend(std::deque<std::string>& parts, const std::string& path) {
    std::vector<std::string> split;
    for (size_t start = path.starts_with('/') ? 1 : 0; start <= path.size();) {
        const size_t slash = std::min(path.find('/', start), path.size());
        split.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    parts.insert(parts.begin(), split.begin(), split.end());
}

Descriptor startOf(const std::string& path) {
    return openFolder(AT_FDCWD, path.starts_with('/') ? "/" : ".");
}

enum class Step { notLink, followed, loop };

// Where `name` in `folder` is a link, the parts of its target go first, from the folder where it starts.
Step followLink(Descriptor& folder, const std::string& name, std::deque<std::string>& parts, int& linksLeft) {
    const std::optional<std::string> target = linkTarget(folder.get(), name);
    if (!target) return Step::notLink;
    if (--linksLeft < 0) return Step::loop;
    if (target->starts_with('/')) folder = startOf(*target);
    prepend(parts, *target);
    return Step::followed;
}

struct FolderId {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderId&) const = default;
};

std::optional<FolderId> idOfFolder(int folder) {
    struct stat status;
    if (::fstat(folder, &status) != 0) return std::nullopt;
    return FolderId{status.st_dev, status.st_ino};
}

// Where a path leads as far as its folders exist, and the spelling of the rest, without "." or "..".
struct Reach {
    Descriptor folder;
    std::vector<std::string> rest;
};

std::optional<Reach> reachOf(const std::string& path) {
    std::deque<std::string> parts;
    prepend(parts, path);
    Reach reach{startOf(path), {}};
    int linksLeft = mostLinks;
    while (reach.folder && !parts.empty()) {
        std::string part = std::move(parts.front());
        parts.pop_front();
        if (part.empty() || part == ".") continue;
        if (!reach.rest.empty()) {
            // Nothing exists here yet, so nothing leads elsewhere.
            if (part == "..") {
                reach.rest.pop_back();
            } else {
                reach.rest.push_back(std::move(part));
            }
            continue;
        }
        if (part != "..") {
            const Step step = followLink(reach.folder, part, parts, linksLeft);
            if (step == Step::loop) return std::nullopt;
            if (step == Step::followed) continue;
        }
        Descriptor next = openFolder(reach.folder.get(), part.c_str());
        if (next) {
            reach.folder = std::move(next);
        } else if (part != "..") {
            reach.rest.push_back(std::move(part));
        } else {
            return std::nullopt;
        }
    }
    if (!reach.folder) return std::nullopt;
    return reach;
}

// Whether `outer` is `inner` or a folder that holds it, by going up from `inner`.
bool holds(int outer, Descriptor inner) {
    const std::optional<FolderId> wanted = idOfFolder(outer);
    std::optional<FolderId> position = idOfFolder(inner.get());
    while (wanted && position && position != wanted) {
        Descriptor parent = openFolder(inner.get(), "..");
        const std::optional<FolderId> above = parent ? idOfFolder(parent.get()) : std::nullopt;
        if (above == position) return false;  // The root.
        position = above;
        inner = std::move(parent);
    }
    return wanted && position == wanted;
}

}  // namespace

std::optional<FileSlot> FileSlot::of(const std::string& path) {
    std::deque<std::string> parts;
    prepend(parts, path);
    Descriptor folder = startOf(path);
    int linksLeft = mostLinks;
    while (folder && !parts.empty()) {
        std::string part = std::move(parts.front());
        parts.pop_front();
        if (part.empty() || part == ".") continue;
        // ".." is taken back from where the links have led, as the system takes it.
        if (part != "..") {
            const Step step = followLink(folder, part, parts, linksLeft);
            if (step == Step::loop) return std::nullopt;
            if (step == Step::followed) continue;
            if (parts.empty()) {
                struct stat status;
                if (::fstat(folder.get(), &status) != 0) return std::nullopt;
                return FileSlot{std::move(folder), {status.st_dev, status.st_ino, std::move(part)}};
            }
        }
        folder = openFolder(folder.get(), part.c_str());
    }
    return std::nullopt;
}

FileSlot::FileSlot(FileSlot&&) noexcept = default;
FileSlot::~FileSlot() = default;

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
    std::optional<Reach> outer = reachOf(directory);
    std::optional<Reach> inner = reachOf(path);
    if (!outer || !inner) return false;
    // A folder that does not exist yet holds only what is named through it.
    if (!outer->rest.empty()) {
        return idOfFolder(outer->folder.get()) == idOfFolder(inner->folder.get()) &&
               std::ranges::mismatch(outer->rest, inner->rest).in1 == outer->rest.end();
    }
    return holds(outer->folder.get(), std::move(inner->folder));
}

void setXmlExtension(std::string& path) {
    if (path.ends_with(".xml")) return;
    if (path.ends_with(".sgm") || path.ends_with(".sgml")) path.erase(path.rfind('.'));
    path += ".xml";
}

}  // namespace OpenSP
