// Opens each input once, by a descriptor of our own, and records the file behind it.
#include "converter/file_storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <OpenSP/SearchResultMessageArg.h>

#include "converter/descriptor_room.h"

#include <cerrno>
#include <functional>
#include <optional>
#include <utility>

#include "converter/messages.h"

namespace OpenSP {
namespace {

namespace Messages = FileStorageMessages;
namespace fs = std::filesystem;

constexpr size_t defaultBlockSize = 8192;

// Takes the whole text of a file that has been read.
using TextReceiver = std::function<void(const std::string&)>;

// The system's spelling of a name, which stops at a zero byte. The library's conversion adds one.
std::string bytesOf(const CodingSystem& fileNames, const StringC& name) {
    const String<char> bytes = fileNames.convertOut(name);
    return std::string{bytes.data(), bytes.size() > 0 ? bytes.size() - 1 : 0};
}

bool isAbsolute(const StringC& name) {
    return name.size() != 0 && name[0] == '/';
}

class FileStorageObject;

bool isFileOrFolder(const struct stat& status) {
    return S_ISREG(status.st_mode) || S_ISDIR(status.st_mode);
}

// Whether examining may open the file at `path`. What does not exist is left to the open, to fail.
bool isFileOrFolder(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) != 0 || isFileOrFolder(status);
}

// Examining opens without waiting, not even for a lease, and keeps what it opened only if it is what the
// look before found: a regular file or a folder.
int openInput(const std::string& path, bool examining) {
    constexpr int flags = O_RDONLY | O_NOCTTY | O_CLOEXEC;
    if (!examining) return ::open(path.c_str(), flags);
    Descriptor descriptor{::open(path.c_str(), flags | O_NONBLOCK)};
    struct stat status;
    if (!descriptor) return -1;
    if (::fstat(descriptor.get(), &status) != 0 || !isFileOrFolder(status) ||
        ::fcntl(descriptor.get(), F_SETFL, 0) != 0) {
        errno = ENXIO;
        return -1;
    }
    return descriptor.release();
}

}  // namespace

namespace {

// One input, open for as long as the parser reads it. Entities can nest deeper than the process may open
// descriptors, so a file that can seek gives way to others: it is set aside, and opened again by name when
// the parser comes back to it, to be read on only if that name still leads to the same file. What a
// descriptor that cannot seek has given is kept while the parser may want it again, and the whole text of a
// catalog for the inputs.
class FileStorageObject final : public StorageObject, SetAside {
public:
    FileStorageObject(Descriptor descriptor, const StringC& name, std::string path, bool mayRewind,
                      TextReceiver onText)
        : descriptor_{std::move(descriptor)},
          name_{name},
          path_{std::move(path)},
          onText_{std::move(onText)} {
        struct stat status;
        const bool known = ::fstat(descriptor_.get(), &status) == 0;
        blockSize_ =
            known && status.st_blksize > 0 ? static_cast<size_t>(status.st_blksize) : defaultBlockSize;
        canSeek_ = known && S_ISREG(status.st_mode);
        saving_ = mayRewind && !canSeek_;
        // What cannot seek cannot be opened again where it was left.
        if (canSeek_) {
            file_ = FileId::of(descriptor_.get());
            room_ = &DescriptorRoom::ofProcess();
            position_ = room_->opened(*this);
        }
    }
    FileStorageObject(const FileStorageObject&) = delete;

    ~FileStorageObject() override {
        putAside();
        if (onText_) onText_(text_);
    }

    void putAside() override {
        if (!descriptor_) return;
        descriptor_.reset();
        if (room_) room_->closed(position_);
    }

    Boolean read(char* buffer, size_t size, Messenger& messenger, size_t& count) override {
        if (replayed_ < saved_.size()) {
            count = saved_.copy(buffer, size, replayed_);
            replayed_ += count;
            if (!saving_ && replayed_ == saved_.size()) forgetSaved();
            return keep(buffer, count);
        }
        if (!descriptor_ && !takeUp(messenger)) return false;
        if (room_) room_->used(position_);
        ssize_t got = 0;
        do {
            got = ::read(descriptor_.get(), buffer, size);
        } while (got < 0 && errno == EINTR);
        if (got < 0) reportReadError(messenger, errno);
        if (got <= 0) return false;
        count = static_cast<size_t>(got);
        offset_ += got;
        if (saving_) saved_.append(buffer, count);
        replayed_ = saved_.size();
        return keep(buffer, count);
    }

    Boolean rewind(Messenger& messenger) override {
        text_.clear();
        if (canSeek_) {
            offset_ = 0;
            if (!descriptor_ || ::lseek(descriptor_.get(), 0, SEEK_SET) == 0) return true;
            reportReadError(messenger, errno);
            return false;
        }
        if (!saving_) return false;
        replayed_ = 0;
        return true;
    }

    void willNotRewind() override {
        saving_ = false;
        if (replayed_ == saved_.size()) forgetSaved();
    }

    size_t getBlockSize() const override { return blockSize_; }

private:
    // Where the input was called for, as for a failure to open it.
    void reportReadError(Messenger& messenger, int error) const {
        ParentLocationMessenger{messenger}.message(Messages::cannotRead, StringMessageArg{name_},
                                                   ErrnoMessageArg{error});
    }

    // Opens the file again where it was left, if its name still leads to it.
    // The name may lead to a pipe by now, which a blocking open would wait on for a writer.
    bool takeUp(Messenger& messenger) {
        descriptor_ = openMakingRoom(
            [&] { return ::open(path_.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK); });
        if (!descriptor_) {
            reportReadError(messenger, errno);
            return false;
        }
        if (!file_ || FileId::of(descriptor_.get()) != file_) {
            descriptor_.reset();
            ParentLocationMessenger{messenger}.message(Messages::replacedWhileRead, StringMessageArg{name_});
            return false;
        }
        ::fcntl(descriptor_.get(), F_SETFL, 0);  // The same regular file, which never blocks anyway.
        position_ = room_->opened(*this);
        if (::lseek(descriptor_.get(), offset_, SEEK_SET) == offset_) return true;
        reportReadError(messenger, errno);
        putAside();
        return false;
    }

    void forgetSaved() {
        saved_.clear();
        replayed_ = 0;
    }

    Boolean keep(const char* buffer, size_t count) {
        if (onText_) text_.append(buffer, count);
        return true;
    }

    Descriptor descriptor_;
    StringC name_;
    std::string path_;
    TextReceiver onText_;
    std::optional<FileId> file_;
    off_t offset_ = 0;
    DescriptorRoom* room_ = nullptr;
    DescriptorRoom::Position position_;
    std::string text_;
    size_t blockSize_;
    bool canSeek_;
    bool saving_;
    std::string saved_;
    size_t replayed_ = 0;
};

// Whether `inner` names `outer` or something below it, by spelling, once both are absolute.
bool isBelow(const fs::path& inner, const fs::path& outer) {
    std::error_code error;
    const fs::path a = fs::absolute(inner, error).lexically_normal();
    const fs::path b = fs::absolute(outer, error).lexically_normal();
    if (error) return false;
    const auto [end, ignored] = std::ranges::mismatch(b, a);
    return end == b.end() || (std::next(end) == b.end() && end->empty());
}

}  // namespace

FileStorageManager::FileStorageManager(Settings settings, const CharsetInfo& charset,
                                       const CodingSystem& fileNames, ProtectedFiles& inputs)
    : IdStorageManager{&charset},
      settings_{std::move(settings)},
      fileNames_{fileNames},
      inputs_{inputs},
      names_{"OSFILE", &charset, &fileNames, 1} {}

FileStorageManager::~FileStorageManager() = default;

StorageObject* FileStorageManager::makeStorageObject(const StringC& specId, const StringC& baseId,
                                                     Boolean search, Boolean mayRewind, Messenger& messenger,
                                                     StringC& foundId) {
    SearchResultMessageArg tried;
    StringC lastTried;
    int lastError = ENOENT;
    for (StringC& candidate : candidates(specId, baseId, search)) {
        if (!isReadable(candidate)) continue;
        const std::string path = bytesOf(fileNames_, candidate);
        const bool nameable = path.find('\0') == std::string::npos;
        if (nameable && inputs_.examining() && !isFileOrFolder(path)) {
            foundId = candidate;
            return new UnreadStorageObject;
        }
        Descriptor descriptor;
        if (nameable) descriptor = openMakingRoom([&] { return openInput(path, inputs_.examining()); });
        if (descriptor) {
            inputs_.addDescriptor(descriptor.get());
            foundId = candidate;
            if (catalogReadings_ == 0) {
                return new FileStorageObject{std::move(descriptor), candidate, path, mayRewind != 0, {}};
            }
            // An examination only learns which file a catalog's name leads to, and is no step of a way.
            if (!inputs_.examining() && !enterCatalog(descriptor, path, baseId)) {
                ParentLocationMessenger{messenger}.message(CatalogMessages::catalogLoop);
                return nullptr;
            }
            TextReceiver onText = [&inputs = inputs_, path](const std::string& text) {
                inputs.addCatalogRead(path, text);
            };
            return new FileStorageObject{std::move(descriptor), candidate, path, mayRewind != 0,
                                         std::move(onText)};
        }
        lastError = nameable ? errno : EINVAL;
        // The parser would take a file made here later for this input.
        inputs_.addMissing(path);
        lastTried = candidate;
        tried.add(candidate, lastError);
    }
    // The input has no position yet, so the message is placed where it was called for.
    ParentLocationMessenger placed{messenger};
    if (tried.nTried() == 1) {
        placed.message(Messages::cannotOpen, StringMessageArg{lastTried}, ErrnoMessageArg{lastError});
    } else {
        placed.message(Messages::cannotFind, StringMessageArg{specId}, tried);
    }
    return nullptr;
}

Boolean FileStorageManager::resolveRelative(const StringC& baseId, StringC& specId, Boolean search) const {
    // The search begins from the base, so it must reach makeStorageObject.
    if (search && !isAbsolute(specId)) return false;
    return names_.resolveRelative(baseId, specId, false);
}

Boolean FileStorageManager::transformNeutral(StringC& id, Boolean fold, Messenger& messenger) const {
    return names_.transformNeutral(id, fold, messenger);
}

std::vector<StringC> FileStorageManager::candidates(const StringC& specId, const StringC& baseId,
                                                    bool search) const {
    std::vector<StringC> names{specId};
    if (isAbsolute(specId)) return names;
    names_.resolveRelative(baseId, names.front(), false);
    if (!search) return names;
    for (const StringC& directory : settings_.searchDirectories) {
        StringC name = directory;
        if (name.size() != 0 && name[name.size() - 1] != '/') name += '/';
        names.push_back(name += specId);
    }
    return names;
}

// The library knows a loop of CATALOG entries only by the spelling of the names, which each round can make
// anew, and follows every entry of every catalog: a loop would never end. So each catalog read is recorded
// with the catalog that named it, and one that is already on the way that led to it is refused.
bool FileStorageManager::enterCatalog(const Descriptor& descriptor, const std::string& path,
                                      const StringC& baseId) {
    const std::optional<FileId> file = FileId::of(descriptor.get());
    if (!file) return true;
    if (isOnTheWay(*file, baseId)) return false;
    catalogsRead_[path] = {*file, bytesOf(fileNames_, baseId)};
    return true;
}

// Whether `catalog` is the catalog named `baseId`, or one of those that led to it.
bool FileStorageManager::isOnTheWay(const FileId& catalog, const StringC& baseId) const {
    std::string name = bytesOf(fileNames_, baseId);
    // Each step goes to a catalog read before, so no way is longer than all of them.
    for (size_t steps = 0; !name.empty() && steps < catalogsRead_.size(); ++steps) {
        const auto read = catalogsRead_.find(name);
        if (read == catalogsRead_.end()) return false;
        if (read->second.file == catalog) return true;
        name = read->second.namedBy;
    }
    return false;
}

bool FileStorageManager::isReadable(const StringC& name) const {
    if (!settings_.restricted) return true;
    const fs::path path{bytesOf(fileNames_, name)};
    if (std::ranges::find(path, "..") != path.end()) return false;
    return std::ranges::any_of(settings_.searchDirectories, [&](const StringC& directory) {
        return isBelow(path, bytesOf(fileNames_, directory));
    });
}

}  // namespace OpenSP
