// Temporary names, the one rename that replaces a file whole, and the removal of what is staged however the
// process ends.
#include "converter/staged_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <map>
#include <random>
#include <span>
#include <string_view>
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
mode_t modeFor(const std::optional<struct stat>& replaced) {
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

std::optional<struct stat> statusOf(const FileSlot& slot) {
    struct stat status;
    if (::fstatat(slot.folder(), slot.name(), &status, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return status;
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

// Changed only by the program's own flow, never by a handler.
int holds = 0;
sigset_t maskBeforeHolds;

}  // namespace

AbruptEndsHeld::AbruptEndsHeld() {
    if (holds++ == 0) ::sigprocmask(SIG_BLOCK, &abruptEnds(), &maskBeforeHolds);
}

AbruptEndsHeld::~AbruptEndsHeld() {
    if (--holds == 0) ::sigprocmask(SIG_SETMASK, &maskBeforeHolds, nullptr);
}

// The folder of staged files, open until the last of them is committed or removed. Files staged in one
// folder share its descriptor, and a descriptor is held only while it leaves room for an input.
class StagedFile::Folder {
public:
    static std::shared_ptr<const Folder> of(FileSlot& slot) {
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

// The name of a temporary file, in a list that the handlers of abrupt ends walk. A name is listed before its
// file is made, with all the memory that it takes, so that nothing between making the file and listing it can
// fail; only a name whose file has been made is removed. The list and the names change only while the
// signals that end the run are held.
class StagedFile::Registration {
public:
    // `name` leads from `folder` to the file, and ends in its name in the folder where it is made, whose last
    // letters are chosen then.
    Registration(int folder, std::string name, size_t leafLength)
        : folder_{folder}, name_{std::move(name)}, leaf_{name_.size() - leafLength} {
        const AbruptEndsHeld held;
        next_ = live;
        if (next_) next_->previous_ = this;
        live = this;
    }
    Registration(const Registration&) = delete;
    ~Registration() {
        const AbruptEndsHeld held;
        (previous_ ? previous_->next_ : live) = next_;
        if (next_) next_->previous_ = previous_;
    }

    // A new file under the name in `folder`, with the letters chosen anew while another file has it.
    Descriptor make(int folder) {
        static constexpr std::string_view letters =
            "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        static std::mt19937_64 random{std::random_device{}()};
        std::uniform_int_distribution<size_t> pick{0, letters.size() - 1};
        const AbruptEndsHeld held;
        for (int attempt = 0; attempt < mostAttempts; ++attempt) {
            for (char& letter : std::span{name_}.last(randomLetters)) letter = letters[pick(random)];
            Descriptor descriptor = openMakingRoom([&] {
                return ::openat(folder, leaf(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                S_IRUSR | S_IWUSR);
            });
            if (descriptor) {
                made_ = true;
                return descriptor;
            }
            if (errno != EEXIST) break;
        }
        return Descriptor{};
    }

    // The file's name in its folder.
    const char* leaf() const { return name_.c_str() + leaf_; }
    bool isMade() const { return made_; }

    // Only calls that are safe in a signal handler, and no memory.
    static void removeAll() noexcept {
        const int error = errno;
        for (Registration* file = live; file; file = file->next_) {
            if (file->made_) ::unlinkat(file->folder_, file->name_.c_str(), 0);
            file->made_ = false;
        }
        errno = error;
    }

private:
    static inline Registration* live = nullptr;
    int folder_;
    std::string name_;
    size_t leaf_;
    bool made_ = false;
    Registration* next_ = nullptr;
    Registration* previous_ = nullptr;
};

namespace {

// The handler stays in force while it runs, and with it the signal's own mask, so that a second copy of the
// signal only waits. Once the handler returns, the signal raised again ends the process by its default.
extern "C" void removeStagedFilesAndEnd(int signal) {
    StagedFile::Registration::removeAll();
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    ::sigaction(signal, &byDefault, nullptr);
    ::raise(signal);
}

}  // namespace

void removeStagedFilesOnAbruptEnd() {
    std::atexit(+[] {
        const AbruptEndsHeld held;
        StagedFile::Registration::removeAll();
    });
    struct sigaction action {};
    action.sa_handler = removeStagedFilesAndEnd;
    action.sa_mask = abruptEnds();
    for (int signal = 1; signal < NSIG; ++signal) {
        if (::sigismember(&abruptEnds(), signal) != 1) continue;
        struct sigaction before;
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) {
            ::sigaction(signal, &action, nullptr);
        }
    }
}

void endForLackOfMemory() noexcept {
    // The parser library's own words, so that a run ends alike whichever of us finds memory short.
    static constexpr std::string_view message = "SP library: out of memory\n";
    ::sigprocmask(SIG_BLOCK, &abruptEnds(), nullptr);
    StagedFile::Registration::removeAll();
    for (std::string_view rest = message; !rest.empty();) {
        const ssize_t written = ::write(STDERR_FILENO, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        rest.remove_prefix(static_cast<size_t>(written));
    }
    ::_exit(EXIT_FAILURE);
}

// How a staged file would take the place of what the slot holds now.
StagedFile::Way StagedFile::wayInto(const FileSlot& slot, const std::optional<struct stat>& existing) {
    if (!existing) return Way::create;
    if (isWrittenInto(*existing)) return Way::writeInto;
    if (S_ISDIR(existing->st_mode) || !mayWriteOver(slot)) return Way::refused;
    return Way::replace;
}

std::unique_ptr<StagedFile> StagedFile::create(const std::string& path, const FileSlot::Key& destination,
                                               Host& host) {
    std::optional<FileSlot> slot = FileSlot::of(path);
    if (slot && slot->key() == destination) {
        const std::optional<struct stat> existing = statusOf(*slot);
        const Way way = wayInto(*slot, existing);
        std::unique_ptr<StagedFile> staged{new StagedFile{path, destination, way}};
        if (way != Way::refused && staged->stageIn(std::move(*slot), existing, host)) return staged;
    }
    host.fail(Messages::cannotOpenOutput, host.decode(path));
}

StagedFile::StagedFile(std::string path, FileSlot::Key destination, Way way)
    : path_{std::move(path)}, destination_{std::move(destination)}, way_{way} {}

bool StagedFile::stageIn(FileSlot slot, const std::optional<struct stat>& replaced, Host& host) {
    Descriptor descriptor;
    if (way_ == Way::writeInto) {
        // So that the device's own folder stays untouched.
        std::tie(descriptor, copy_) = createInMemory();
    } else {
        const std::string leaf = '.' + destination_.name.substr(0, NAME_MAX - randomLetters - 2) + '.' +
                                 std::string(randomLetters, 'X');
        folder_ = Folder::of(slot);
        const int at = folder_ ? folder_->get() : slot.folder();
        // Without a descriptor of its folder, a signal handler can only name it by the way that it was made.
        std::string name = folder_ ? leaf : path_.substr(0, path_.rfind('/') + 1) + leaf;
        registration_ = std::make_unique<Registration>(folder_ ? at : AT_FDCWD, std::move(name), leaf.size());
        descriptor = registration_->make(at);
        if (descriptor) ::fchmod(descriptor.get(), modeFor(replaced));
    }
    if (!descriptor) return false;
    file_ = std::make_unique<OutputFile>(descriptor.release(), host.decode(path_), LineEnds::raw, host);
    return true;
}

StagedFile::~StagedFile() {
    file_.reset();
    removeTemporary();
}

void StagedFile::removeTemporary() {
    if (!registration_ || !registration_->isMade()) return;
    const AbruptEndsHeld held;
    if (folder_) {
        ::unlinkat(folder_->get(), registration_->leaf(), 0);
    } else if (const std::optional<FileSlot> slot = FileSlot::of(path_);
               slot && slot->key().device == destination_.device &&
               slot->key().folder == destination_.folder) {
        // Without a descriptor to spare, the folder is found again by the way to it, if that still leads
        // there.
        ::unlinkat(slot->folder(), registration_->leaf(), 0);
    }
    registration_.reset();
}

bool StagedFile::finish() {
    const bool written = file_->close();
    // Its buffers would otherwise wait, for each file of the run, until the end.
    file_.reset();
    return written;
}

bool StagedFile::check(bool replace, Host& host) const {
    const std::optional<FileSlot> slot = destination();
    if (!slot) return refuse(host);
    const Way now = wayInto(*slot, statusOf(*slot));
    const bool same = way_ == Way::writeInto ? now == Way::writeInto
                                             : now == Way::create || (now == Way::replace && replace);
    return same || refuse(host);
}

bool StagedFile::writeInto(Host& host) const {
    if (way_ != Way::writeInto) return true;
    const std::optional<FileSlot> slot = destination();
    if (!slot) return refuse(host);
    Descriptor descriptor = openMakingRoom(
        [&] { return ::openat(slot->folder(), slot->name(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC); });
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

bool StagedFile::moveIntoPlace(bool replace, Host& host) {
    if (way_ == Way::writeInto) return true;
    const std::optional<FileSlot> slot = destination();
    if (!slot) return refuse(host);
    const int folder = slot->folder();
    const char* from = registration_->leaf();
    if (!(replace ? ::renameat(folder, from, folder, slot->name()) == 0
                  : renameNoReplace(folder, from, slot->name()))) {
        return refuse(host);
    }
    registration_.reset();
    return true;
}

std::optional<FileSlot> StagedFile::destination() const {
    std::optional<FileSlot> slot = FileSlot::of(path_);
    if (slot && slot->key() == destination_) return slot;
    return std::nullopt;
}

bool StagedFile::refuse(Host& host) const {
    host.report(Messages::cannotOpenOutput, host.decode(path_));
    host.noteFailure();
    return false;
}

}  // namespace OpenSP
