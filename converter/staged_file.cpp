// Temporary names, and the one rename that replaces a file whole.
#include "converter/staged_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "converter/descriptor_room.h"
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
        Descriptor descriptor = openMakingRoom([&] {
            return ::openat(folder, temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            S_IRUSR | S_IWUSR);
        });
        if (descriptor || errno != EEXIST) return descriptor;
    }
    return Descriptor{};
}

// An anonymous file in memory, and a second descriptor of it from which the text is read back.
std::pair<Descriptor, Descriptor> createInMemory() {
    Descriptor descriptor = openMakingRoom([] { return ::memfd_create("mirelo", MFD_CLOEXEC); });
    Descriptor copy;
    if (descriptor) copy = openMakingRoom([&] { return ::fcntl(descriptor.get(), F_DUPFD_CLOEXEC, 0); });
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

// Every signal whose default action ends the process, but those that report a fault of the process itself,
// whose state can no longer be walked: SIGABRT among them, which the C library raises on a corrupt heap.
// SIGPIPE and SIGXFSZ are ignored by the program, so that a failed write is reported, and stay so.
const sigset_t& abruptEnds() {
    static const sigset_t signals = [] {
        sigset_t set;
        ::sigemptyset(&set);
        for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                 SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGPWR}) {
            ::sigaddset(&set, signal);
        }
        for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) ::sigaddset(&set, signal);
        return set;
    }();
    return signals;
}

// While the list of staged files changes, and between making a temporary file and listing it.
class AbruptEndsBlocked {
public:
    AbruptEndsBlocked() { ::sigprocmask(SIG_BLOCK, &abruptEnds(), &before_); }
    AbruptEndsBlocked(const AbruptEndsBlocked&) = delete;
    ~AbruptEndsBlocked() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }

private:
    sigset_t before_;
};

}  // namespace

// The folder of staged files, open until the last of them is committed or removed. Files staged in one
// folder share its descriptor, and a descriptor is held only while it leaves room for an input.
class StagedFile::Folder {
public:
    static std::shared_ptr<const Folder> of(FileSlot&& slot) {
        static std::map<std::pair<dev_t, ino_t>, std::weak_ptr<const Folder>> open;
        std::weak_ptr<const Folder>& known = open[{slot.key().device, slot.key().folder}];
        if (std::shared_ptr<const Folder> folder = known.lock()) return folder;
        if (!DescriptorRoom::ofProcess().hold()) return nullptr;
        auto folder = std::make_shared<const Folder>(std::move(slot).takeFolder());
        known = folder;
        return folder;
    }

    explicit Folder(Descriptor descriptor) : descriptor_{std::move(descriptor)} {}
    Folder(const Folder&) = delete;
    ~Folder() { DescriptorRoom::ofProcess().letGo(); }

    int get() const { return descriptor_.get(); }

private:
    Descriptor descriptor_;
};

// A staged file that is yet to be committed, in a list that a signal handler may walk: the list only changes
// while the signals that end the run are blocked.
class StagedFile::Registration {
public:
    Registration(int folder, const char* name) : folder_{folder}, name_{name} {
        const AbruptEndsBlocked blocked;
        next_ = live;
        if (next_) next_->previous_ = this;
        live = this;
    }
    Registration(const Registration&) = delete;
    ~Registration() {
        const AbruptEndsBlocked blocked;
        (previous_ ? previous_->next_ : live) = next_;
        if (next_) next_->previous_ = previous_;
    }

    // Only calls that are safe in a signal handler.
    static void removeAll() {
        const int error = errno;
        for (const Registration* file = live; file; file = file->next_) {
            ::unlinkat(file->folder_, file->name_, 0);
        }
        errno = error;
    }

private:
    static inline Registration* live = nullptr;
    int folder_;
    const char* name_;
    Registration* next_ = nullptr;
    Registration* previous_ = nullptr;
};

namespace {

// The signal is raised again once the files are gone, and ends the process as it would have.
extern "C" void removeStagedFilesAndEnd(int signal) {
    StagedFile::Registration::removeAll();
    ::raise(signal);
}

}  // namespace

void removeStagedFilesOnAbruptEnd() {
    std::atexit(+[] { StagedFile::Registration::removeAll(); });
    struct sigaction action {};
    action.sa_handler = removeStagedFilesAndEnd;
    action.sa_flags = SA_RESETHAND;
    action.sa_mask = abruptEnds();
    for (int signal = 1; signal < NSIG; ++signal) {
        if (::sigismember(&abruptEnds(), signal) != 1) continue;
        struct sigaction before;
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) {
            ::sigaction(signal, &action, nullptr);
        }
    }
}

std::unique_ptr<StagedFile> StagedFile::create(const std::string& path, const FileSlot::Key& destination,
                                               Host& host) {
    std::optional<FileSlot> slot = FileSlot::of(path);
    std::unique_ptr<StagedFile> staged;
    if (slot && slot->key() == destination) {
        // So that a signal cannot end the run between making the temporary file and listing it for removal.
        const AbruptEndsBlocked blocked;
        staged = stageIn(std::move(*slot), path, host);
    }
    if (!staged) {
        host.report(Messages::cannotOpenOutput, host.decode(path));
        host.noteFailure();
    }
    return staged;
}

std::unique_ptr<StagedFile> StagedFile::stageIn(FileSlot slot, const std::string& path, Host& host) {
    struct stat status;
    const bool exists = ::fstatat(slot.folder(), slot.name(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    std::string temporary;
    Descriptor descriptor;
    Descriptor copy;
    if (exists && isWrittenInto(status)) {
        // So that the device's own folder stays untouched.
        std::tie(descriptor, copy) = createInMemory();
    } else if (!exists || (!S_ISDIR(status.st_mode) && mayWriteOver(slot))) {
        descriptor = createTemporary(slot.folder(), slot.key().name, temporary);
        if (descriptor) ::fchmod(descriptor.get(), modeFor(exists ? &status : nullptr));
    }
    if (!descriptor) return nullptr;
    auto file = std::make_unique<OutputFile>(descriptor.release(), host.decode(path), LineEnds::raw, host);
    FileSlot::Key key = slot.key();
    std::shared_ptr<const Folder> folder = temporary.empty() ? nullptr : Folder::of(std::move(slot));
    return std::unique_ptr<StagedFile>{new StagedFile{
        path, std::move(key), std::move(folder), std::move(temporary), std::move(copy), std::move(file)}};
}

StagedFile::StagedFile(std::string path, FileSlot::Key destination, std::shared_ptr<const Folder> folder,
                       std::string temporary, Descriptor copy, std::unique_ptr<OutputFile> file)
    : path_{std::move(path)},
      destination_{std::move(destination)},
      folder_{std::move(folder)},
      temporary_{std::move(temporary)},
      copy_{std::move(copy)},
      file_{std::move(file)} {
    if (folder_) {
        registration_ = std::make_unique<Registration>(folder_->get(), temporary_.c_str());
    } else if (!temporary_.empty()) {
        // Without a descriptor of its folder, a signal handler can only name it by the way that it was made.
        temporaryByPath_ = path_.substr(0, path_.rfind('/') + 1) + temporary_;
        registration_ = std::make_unique<Registration>(AT_FDCWD, temporaryByPath_.c_str());
    }
}

StagedFile::~StagedFile() {
    file_.reset();
    removeTemporary();
}

void StagedFile::removeTemporary() {
    if (temporary_.empty()) return;
    if (folder_) {
        ::unlinkat(folder_->get(), temporary_.c_str(), 0);
    } else if (const std::optional<FileSlot> slot = FileSlot::of(path_);
               slot && slot->key().device == destination_.device &&
               slot->key().folder == destination_.folder) {
        // Without a descriptor to spare, the folder is found again by the way to it, if that still leads
        // there.
        ::unlinkat(slot->folder(), temporary_.c_str(), 0);
    }
    registration_.reset();
    temporary_.clear();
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
    registration_.reset();
    temporary_.clear();
    return true;
}

std::optional<FileSlot> StagedFile::destination() const {
    std::optional<FileSlot> slot = FileSlot::of(path_);
    if (slot && slot->key() == destination_) return slot;
    return std::nullopt;
}

bool StagedFile::copyIntoDestination(const FileSlot& destination, Host& host) const {
    Descriptor descriptor = openMakingRoom([&] {
        return ::openat(destination.folder(), destination.name(),
                        O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    });
    if (!descriptor) return refuse(host);
    CheckedOutputByteStream into{descriptor.release(), host.decode(path_), host};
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
