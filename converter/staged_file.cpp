// Temporary names, and the one rename that replaces a file whole.
#include "converter/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <utility>
#include <vector>

#include "converter/messages.h"

namespace OpenSP {
namespace {

namespace fs = std::filesystem;
namespace Messages = XmlOutputHandlerMessages;

constexpr std::string_view temporarySuffix = ".XXXXXX";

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

bool renameNoReplace(const char* from, const char* to) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL) return false;
    // A file system without the flag still refuses a link over an existing name.
    if (::link(from, to) != 0) return false;
    ::unlink(from);
    return true;
}

}  // namespace

std::unique_ptr<StagedFile> StagedFile::create(const std::string& path, const fs::path& destination,
                                               Host& host) {
    // Named as given where it can be, since a resolved name can grow past what the system takes.
    struct stat status;
    const bool isLink = ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
    const fs::path target = isLink ? destination : fs::path{path};
    const bool exists = ::stat(target.c_str(), &status) == 0;
    // A device or a pipe is written to, so its own folder stays untouched.
    const bool intoExisting = exists && !S_ISREG(status.st_mode);
    const fs::path beside = intoExisting ? fs::path{path} : target;
    const std::string name = beside.filename().string().substr(0, NAME_MAX - temporarySuffix.size() - 1);
    std::string temporary = (beside.parent_path() / ("." + name + std::string{temporarySuffix})).string();

    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        host.report(Messages::cannotOpenOutput, host.decode(path));
        host.noteFailure();
        return nullptr;
    }
    ::fchmod(descriptor, modeFor(exists && !intoExisting ? &status : nullptr));
    auto file = std::make_unique<OutputFile>(descriptor, host.decode(path), LineEnds::raw, host);
    return std::unique_ptr<StagedFile>{
        new StagedFile{path, target, std::move(temporary), intoExisting, std::move(file)}};
}

StagedFile::StagedFile(std::string path, fs::path destination, std::string temporary, bool intoExisting,
                       std::unique_ptr<OutputFile> file)
    : path_{std::move(path)},
      destination_{std::move(destination)},
      temporary_{std::move(temporary)},
      intoExisting_{intoExisting},
      file_{std::move(file)} {}

StagedFile::~StagedFile() {
    file_.reset();
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

bool StagedFile::finish() {
    const bool written = file_->close();
    // Its buffers would otherwise wait, for each file of the run, until the end.
    file_.reset();
    return written;
}

bool StagedFile::commit(bool replace, Host& host) {
    if (intoExisting_) return copyIntoDestination(host);
    const char* from = temporary_.c_str();
    const char* to = destination_.c_str();
    if (!(replace ? ::rename(from, to) == 0 : renameNoReplace(from, to))) {
        host.report(Messages::cannotOpenOutput, host.decode(path_));
        host.noteFailure();
        return false;
    }
    temporary_.clear();
    return true;
}

bool StagedFile::copyIntoDestination(Host& host) const {
    const int descriptor = ::open(destination_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        host.report(Messages::cannotOpenOutput, host.decode(path_));
        host.noteFailure();
        return false;
    }
    CheckedOutputByteStream destination{descriptor, host.decode(path_), host};
    std::ifstream staged{temporary_, std::ios::binary};
    std::vector<char> buffer(1 << 16);
    while (staged.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || staged.gcount() > 0) {
        destination.sputn(buffer.data(), static_cast<size_t>(staged.gcount()));
    }
    return destination.close();
}

}  // namespace OpenSP
