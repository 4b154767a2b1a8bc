// Turns system identifiers, which come from the document, into paths that are safe to write.
#include "converter/output_directory.h"

#include <sys/stat.h>

#include <climits>

#include "converter/messages.h"
#include "converter/url.h"
#include "converter/xml_text.h"

namespace OpenSP {
namespace {

namespace Messages = XmlOutputHandlerMessages;

constexpr int mostVersions = 99;

// Empty when the path names no directory, or only the root.
std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// A dangling link counts, since writing to it would create a file elsewhere.
bool isTaken(const std::string& path) {
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
}

bool isDirectory(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

mode_t modeForDirectoryIn(const std::string& parent) {
    struct stat status;
    return ::stat(parent.c_str(), &status) == 0 ? status.st_mode & ACCESSPERMS : ACCESSPERMS;
}

}  // namespace

OutputDirectory::OutputDirectory(const std::string& location, Chars encodingName,
                                 const OutputOptionSet& options, const ProtectedFiles& protectedFiles,
                                 Host& host)
    : location_{location.empty() ? "." : location},
      encodingName_{encodingName},
      options_{options},
      protectedFiles_{protectedFiles},
      host_{host} {}

std::string OutputDirectory::prepareDeclarationFile(std::string_view name) {
    const std::string path = location_ + '/' + std::string{name};
    return prepare(path, host_.decode(path));
}

std::string OutputDirectory::prepareEntityFile(Chars systemId) {
    std::string path = location_ + '/' + relativePathOf(systemId);
    setXmlExtension(path);
    return prepare(path, systemId);
}

CharString OutputDirectory::referenceFromLocation(const std::string& path) const {
    namespace fs = std::filesystem;
    const fs::path file = resolvePath(path);
    const fs::path relative =
        fs::path{path}.lexically_normal().lexically_relative(fs::path{location_}.lexically_normal());
    // A reader takes ".." back by the spelling, while the system takes it back from where a link led.
    if (!relative.empty() && resolvePath(location_ / relative) == file) return pathToUrl(relative.native());
    return pathToUrl(file.native());
}

FileSlot::Key OutputDirectory::destinationOf(const std::string& path) const {
    if (const std::optional<FileSlot> slot = FileSlot::of(path)) return slot->key();
    // Such a file cannot be written either, and so it is told by its spelling alone.
    std::error_code error;
    return {0, 0, std::filesystem::absolute(path, error).lexically_normal()};
}

std::unique_ptr<StagedFile> OutputDirectory::stage(const std::string& path, const FileSlot::Key& destination,
                                                   Chars xml) const {
    std::unique_ptr<StagedFile> staged = StagedFile::create(path, destination, host_);
    if (!encodingName_.empty()) staged->file().write(XmlText{}.writeXmlDeclaration(encodingName_).chars());
    staged->file().write(xml);
    // The failed write has been reported.
    if (!staged->finish()) throw FatalProblem{};
    return staged;
}

void OutputDirectory::commit(const std::vector<StagedFile*>& files) const {
    const bool replace = options_.overwrite;
    const auto checkAll = [&] {
        for (const StagedFile* file : files) {
            if (!file->check(replace, host_)) throw FatalProblem{};
        }
    };
    for (const StagedFile* file : files) refuseInput(file->path());
    checkAll();
    bool wroteInto = false;
    for (const StagedFile* file : files) {
        if (!file->writeInto(host_)) throw FatalProblem{};
        wroteInto = wroteInto || file->writesInPlace();
    }
    // A pipe may have kept the run waiting for its reader for as long as that took.
    if (wroteInto) checkAll();
    // A signal then takes effect once every file is in place.
    const AbruptEndsHeld held;
    for (StagedFile* file : files) {
        if (!file->moveIntoPlace(replace, host_)) throw FatalProblem{};
    }
}

void OutputDirectory::refuseInput(const std::string& path) const {
    if (protectedFiles_.includes(path)) host_.fail(Messages::cannotOpenOutput, host_.decode(path));
}

std::string OutputDirectory::prepare(std::string path, Chars shownAs) {
    if (path.size() >= PATH_MAX) host_.fail(Messages::cannotOpenOutput, host_.decode(path));
    const std::string directory = directoryOf(path);
    // The file's own name is followed only when an existing one may be written to.
    if (!leadsInto(directory, location_) || (options_.overwrite && !leadsInto(path, location_))) {
        if (!options_.writeOutsideOutdir) host_.fail(Messages::outsideOutputDirectory, shownAs);
        host_.report(Messages::outsideOutputDirectory, shownAs);
    }
    makeDirectories(directory);
    if (!options_.overwrite) chooseFreshFileName(path);
    prepared_.insert(destinationOf(path));
    return path;
}

std::string OutputDirectory::relativePathOf(Chars systemId) const {
    std::string path = host_.encode(systemId);
    if (const size_t colon = path.find(':'); colon != std::string::npos) {
        path.erase(0, colon + 1);
    } else if (path.starts_with('/')) {
        host_.report(Messages::removingLeadingSlashes, systemId);
    }
    return path.erase(0, path.find_first_not_of('/'));
}

// A failure is only reported: opening the file will fail too, and end the run.
void OutputDirectory::makeDirectories(const std::string& path) const {
    if (path.empty() || isDirectory(path)) return;
    const std::string parent = directoryOf(path);
    makeDirectories(parent);
    if (mayCreate(path)) ::mkdir(path.c_str(), modeForDirectoryIn(parent));
    if (!isDirectory(path)) host_.report(Messages::cannotCreateDirectory, host_.decode(path));
}

// A path that ends inside the location may still pass through directories outside it.
bool OutputDirectory::mayCreate(const std::string& directory) const {
    return options_.writeOutsideOutdir || location_.starts_with(directory) || leadsInto(directory, location_);
}

void OutputDirectory::chooseFreshFileName(std::string& path) const {
    const std::string wanted = path;
    for (int version = 1; isTaken(path) || prepared_.contains(destinationOf(path)); ++version) {
        if (version > mostVersions) host_.fail(Messages::tooManyVersions, host_.decode(wanted));
        path = wanted + '.' + std::to_string(version);
    }
}

}  // namespace OpenSP
