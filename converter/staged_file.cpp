// Temporary names, and the one rename that replaces a file whole.
#include "converter/staged_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "converter/messages.h"

namespace OpenSP {
namespace {

namespace Messages = XmlOutputHandlerMessages;

constexpr size_t randomLetters = 6;
constexpr int mostAttempts = 100;

mode_t processUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The file takes the permissions of the one that it replaces, as it would if that were written over; a
// write would clear the set-user and set-group bits, and so they are not taken.
mode_t modeFor(const struct stat* replaced) {
    static const mode_t umask = processUmask();
    return replaced ? replaced->st_mode & ACCESSPERMS : DEFFILEMODE & ~umask;
}

// A device, a pipe or a socket is written into where it stands, not replaced.
bool isWrittenInto(const struct stat& status) {
    return !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode) && !S_ISLNK(status.st_mode);
}

// A rename needs only the right to change the folder. Writing over a file needs the right to write to it,
// and so a file that has been made read-only is left alone, as a write would leave it.
bool mayWriteOver(const FileSlot& slot) {
    return ::faccessat(slot.folder(), slot.name(), W_OK, AT_EACCESS) == 0;
}

// A new file beside `name` in `folder`, under a name that no other file has, and that fits the system.
Descriptor createTemporary(int folder, const std::string& name, std::string& temporary) {
    static constexpr std::string_view letters =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    static std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick{0, letters.size() - 1};
    const std::string stem = '.' + name.substr(0, NAME_MAX - randomLetters - 2) + '.';
    for (int attempt = 0; attempt < mostAttempts; ++attempt) {
        temporary = stem;
        for (size_t i = 0; i < randomLetters; ++i) temporary += letters[pick(random)];
        Descriptor descriptor{::openat(folder, temporary.c_str(),
                                       O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                       S_IRUSR | S_IWUSR)};
        if (descriptor || errno != EEXIST) return descriptor;
    }
    return Descriptor{};
}

// An anonymous file in memory, and a second descriptor of it from which the text is read back.
std::pair<Descriptor, Descriptor> createInMemory() {
    Descriptor descriptor{::memfd_create("mirelo", MFD_CLOEXEC)};
    Descriptor copy{descriptor ? ::fcntl(descriptor.get(), F_DUPFD_CLOEXEC, 0) : -1};
    if (!copy) return {};
    return {std::move(descriptor), std::move(copy)};
}

bool renameNoReplace(int folder, const char* from, const char* to) {
    if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL) return false;
    // A file system without the flag still refuses a link over an existing name.
    if (::linkat(folder, from, folder, to, 0) != 0) return false;
    ::unlinkat(folder, from, 0);
    return true;
}

}  // namespace

std::unique_ptr<StagedFile> StagedFile::create(const std::string& path, const FileSlot::Key& destination,
                                               Host& host) {
    std::optional<FileSlot> slot = FileSlot::of(path);
    if (slot && slot->key() != destination) slot.reset();
    struct stat status;
    const bool exists = slot && ::fstatat(slot->folder(), slot->name(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    const bool intoExisting = exists && isWrittenInto(status);

    std::string temporary;
    Descriptor descriptor;
    Descriptor copy;
    if (intoExisting) {
        // So that the device's own folder stays untouched.
        std::tie(descriptor, copy) = createInMemory();
    } else if (slot && (!exists || (!S_ISDIR(status.st_mode) && mayWriteOver(*slot)))) {
        descriptor = createTemporary(slot->folder(), slot->key().name, temporary);
        if (descriptor) ::fchmod(descriptor.get(), modeFor(exists ? &status : nullptr));
    }
    if (!descriptor) {
        host.report(Messages::cannotOpenOutput, host.decode(path));
        host.noteFailure();
        return nullptr;
    }
    auto file = std::make_unique<OutputFile>(descriptor.release(), host.decode(path), LineEnds::raw, host);
    return std::unique_ptr<StagedFile>{
        new StagedFile{path, slot->key(), std::move(temporary), std::move(copy), std::move(file)}};
}

StagedFile::StagedFile(std::string path, FileSlot::Key destination, std::string temporary, Descriptor copy,
                       std::unique_ptr<OutputFile> file)
    : path_{std::move(path)},
      destination_{std::move(destination)},
      temporary_{std::move(temporary)},
      copy_{std::move(copy)},
      file_{std::move(file)} {}

StagedFile::~StagedFile() {
    file_.reset();
    if (temporary_.empty()) return;
    // The temporary file is found in the folder where it was made, as long as the way still leads there.
    const std::optional<FileSlot> slot = FileSlot::of(path_);
    if (slot && slot->key().device == destination_.device && slot->key().folder == destination_.folder) {
        ::unlinkat(slot->folder(), temporary_.c_str(), 0);
    }
}

bool StagedFile::finish() {
    const bool written = file_->close();
    // Its buffers would otherwise wait, for each file of the run, until the end.
    file_.reset();
    return written;
}

bool StagedFile::commit(bool replace, Host& host) {
    const std::optional<FileSlot> slot = destination();
    if (!slot) return refuse(host);
    if (copy_) return copyIntoDestination(*slot, host);
    const int folder = slot->folder();
    const char* from = temporary_.c_str();
    if (!(replace ? ::renameat(folder, from, folder, slot->name()) == 0
                  : renameNoReplace(folder, from, slot->name()))) {
        return refuse(host);
    }
    temporary_.clear();
    return true;
}

std::optional<FileSlot> StagedFile::destination() const {
    std::optional<FileSlot> slot = FileSlot::of(path_);
    if (slot && slot->key() == destination_) return slot;
    return std::nullopt;
}

bool StagedFile::copyIntoDestination(const FileSlot& destination, Host& host) const {
    const int descriptor =
        ::openat(destination.folder(), destination.name(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return refuse(host);
    CheckedOutputByteStream into{descriptor, host.decode(path_), host};
    std::vector<char> buffer(1 << 16);
    off_t offset = 0;
    ssize_t got = 0;
    do {
        got = ::pread(copy_.get(), buffer.data(), buffer.size(), offset);
        if (got > 0) {
            into.sputn(buffer.data(), static_cast<size_t>(got));
            offset += got;
        }
    } while (got > 0 || (got < 0 && errno == EINTR));
    if (got < 0) host.reportWriteError(host.decode(path_), errno);
    return into.close() && got == 0;
}

bool StagedFile::refuse(Host& host) const {
    host.report(Messages::cannotOpenOutput, host.decode(path_));
    host.noteFailure();
    return false;
}

}  // namespace OpenSP
