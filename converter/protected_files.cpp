// Finds the files behind system identifiers without reading from them.
#include "converter/protected_files.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "converter/catalogs.h"

namespace OpenSP {

// A slot is preferred, as its key is the same for every spelling that leads there. When a folder
// on the way is missing there is no slot, and the resolved path stands in. A name that gives
// neither, as in a loop of links, is not recorded.
void ProtectedFiles::addMissing(const std::string& path) {
    if (const std::optional<FileSlot> slot = FileSlot::of(path)) {
        // The key alone is kept. The slot's folder descriptor is closed on return, so many
        // recorded names do not hold many descriptors open.
        missingSlots_.insert(slot->key());
    } else if (std::filesystem::path resolved = resolvePath(path); !resolved.empty()) {
        missingPaths_.insert(std::move(resolved));
    }
}

// A formal identifier has to be parsed to find its files, relative to the base that the entry
// gives. Any other entry is already a plain path.
void ProtectedFiles::addCatalogRead(const std::string& path, std::string_view text) {
    for (const NamedCatalog& named : catalogsNamedIn(path, text)) {
        if (named.isFormal()) {
            addSystemIdIn(named.base, named.systemId);
        } else {
            addPath(named.path());
        }
    }
}

// An identifier that does not parse adds nothing, and no message tells of it here.
void ProtectedFiles::addSystemId(const StringC& systemId) {
    if (ParsedSystemId parts; parse(systemId, parts)) addParts(parts);
}

void ProtectedFiles::addEntity(const Entity& entity) {
    if (const StringC* systemId = entity.effectiveSystemIdPointer()) addSystemId(*systemId);
}

void ProtectedFiles::addDeclarationsOf(const Dtd& dtd) {
    // The iterators are taken by value because nextTemp() advances them, and the elements of a
    // braced list are const.
    for (Dtd::ConstEntityIter entities : {dtd.generalEntityIter(), dtd.parameterEntityIter()}) {
        while (const Entity* entity = entities.nextTemp()) addEntity(*entity);
    }
    if (const Entity* fallback = dtd.defaultEntityTemp()) addEntity(*fallback);
    Dtd::ConstNotationIter notations = dtd.notationIter();
    while (const Notation* notation = notations.nextTemp()) {
        const StringC& systemId = notation->externalId().effectiveSystemId();
        // An empty identifier names no file, so there is nothing to look up.
        if (systemId.size() != 0) addSystemId(systemId);
    }
}

// A pipe or a terminal has no FileId, so nothing is added for it.
void ProtectedFiles::addDescriptor(int descriptor) {
    add(FileId::of(descriptor));
}

// An existing regular file is judged by its identity alone, so a link to an input counts as that
// input. The recorded names matter only where there is no such file.
bool ProtectedFiles::includes(const std::string& path) const {
    if (const std::optional<FileId> file = FileId::of(path)) return files_.contains(*file);
    // The folder may have been made since the parser looked.
    const std::optional<FileSlot> slot = FileSlot::of(path);
    // Both sets are asked. A name recorded while its folder was missing is in missingPaths_; once
    // the folder is made the name has a slot, but that key was never recorded, and the path alone
    // still matches.
    const std::filesystem::path resolved = resolvePath(path);
    return (slot && missingSlots_.contains(slot->key())) ||
           (!resolved.empty() && missingPaths_.contains(resolved));
}

bool ProtectedFiles::parse(const StringC& systemId, ParsedSystemId& parts,
                           const StorageObjectLocation* declaredIn) const {
    // The parser reports what is wrong with an identifier when it comes to use it.
    NullMessenger quiet;
    const CharsetInfo& charset = host_.app().systemCharset();
    return host_.entityManager().parseSystemId(systemId, charset, false, declaredIn, quiet, parts);
}

// A relative name in a formal identifier is taken from the file that holds it.
void ProtectedFiles::addSystemIdIn(const std::string& file, const std::string& systemId) {
    ParsedSystemId holder;
    // The base must be a single storage object. Where the file's name parses to none or to
    // several, nothing is added.
    if (!parse(toStringC(host_.decode(file)), holder) || holder.size() != 1) return;
    StorageObjectLocation declaredIn{};
    // Points into holder, which must therefore stay alive and unchanged until the parse below is
    // done.
    declaredIn.storageObjectSpec = &holder[0];
    declaredIn.actualStorageId = holder[0].specId;
    if (ParsedSystemId parts; parse(toStringC(host_.decode(systemId)), parts, &declaredIn)) addParts(parts);
}

// One identifier can name several storage objects, and each is looked at. Types other than these
// two add nothing.
void ProtectedFiles::addParts(const ParsedSystemId& parts) {
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string_view type = parts[i].storageManager->type();
        if (type == "OSFILE") addFile(parts[i]);
        // The identifier of this type is a descriptor's number in digits, so "3" protects the file
        // open on descriptor 3.
        if (type == "OSFD") addDescriptor(std::atoi(host_.encode(view(parts[i].specId)).c_str()));
    }
}

void ProtectedFiles::addFile(const StorageObjectSpec& file) {
    // Our storage walks the search path as the parser would, examining only.
    const std::string path = pathOf(file);
    // Where the path already leads to something, no search is needed. If that is not a regular
    // file, add() drops it.
    if (::access(path.c_str(), F_OK) == 0) return add(FileId::of(path));

    // Our file storage records whatever the search finds, and each name where it found nothing.
    const Examining examining{*this};
    NullMessenger quiet;
    StringC found;
    // Making the object is what runs the search; the object itself is not used. It is declared
    // after the guard and so destroyed before it, which keeps its whole life within the examining.
    const std::unique_ptr<StorageObject> storage{
        file.storageManager->makeStorageObject(file.specId, file.baseId, file.search, false, quiet, found)};
}

// For names that are plain paths, with no search path to walk. What is not a regular file now is
// recorded by name instead.
void ProtectedFiles::addPath(const std::string& path) {
    if (const std::optional<FileId> file = FileId::of(path)) return add(file);
    addMissing(path);
}

// Takes null so that callers can pass on what FileId::of() gave. A file added twice is kept once.
void ProtectedFiles::add(std::optional<FileId> file) {
    if (file) files_.insert(*file);
}

// Works on a copy, since resolveRelative() changes the name in place. The result is in the host's
// encoding, as the system calls take it.
std::string ProtectedFiles::pathOf(const StorageObjectSpec& file) const {
    StringC name = file.specId;
    file.storageManager->resolveRelative(file.baseId, name, false);
    return host_.encode(view(name));
}

}  // namespace OpenSP
