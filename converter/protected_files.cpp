// Finds the files behind system identifiers without reading from them.
#include "converter/protected_files.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace OpenSP {

void ProtectedFiles::addSystemId(const StringC& systemId) {
    // The parser reports what is wrong with an identifier when it comes to use it.
    NullMessenger quiet;
    ParsedSystemId parts;
    const CharsetInfo& charset = host_.app().systemCharset();
    if (host_.entityManager().parseSystemId(systemId, charset, false, nullptr, quiet, parts)) addParts(parts);
}

void ProtectedFiles::addSourceOf(const Location& location) {
    const ExternalInfo* info = location.origin().isNull() ? nullptr : location.origin()->externalInfo();
    if (const auto* parts = ExtendEntityManager::externalInfoParsedSystemId(info)) addParts(*parts);
}

void ProtectedFiles::addParts(const ParsedSystemId& parts) {
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string_view type = parts[i].storageManager->type();
        if (type == "OSFILE") addFile(parts[i]);
        if (type == "OSFD") addDescriptor(std::atoi(host_.encode(view(parts[i].specId)).c_str()));
    }
}

void ProtectedFiles::addDescriptor(int descriptor) {
    add(FileId::of(descriptor));
}

bool ProtectedFiles::includes(const std::string& path) const {
    const std::optional<FileId> file = FileId::of(path);
    return file ? files_.contains(*file) : missingPaths_.contains(resolvePath(path));
}

void ProtectedFiles::addFile(const StorageObjectSpec& file) {
    // The search path comes last, since searching opens the file and that would disturb a named pipe.
    StringC name = file.specId;
    file.storageManager->resolveRelative(file.baseId, name, false);
    const std::string path = host_.encode(view(name));
    if (::access(path.c_str(), F_OK) == 0) return add(FileId::of(path));

    missingPaths_.insert(resolvePath(path));
    NullMessenger quiet;
    const std::unique_ptr<StorageObject> found{
        file.storageManager->makeStorageObject(file.specId, file.baseId, file.search, false, quiet, name)};
    if (found) add(FileId::of(host_.encode(view(name))));
}

void ProtectedFiles::add(std::optional<FileId> file) {
    if (file) files_.insert(*file);
}

}  // namespace OpenSP
