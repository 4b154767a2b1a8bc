// The files that no output file may replace: the inputs of the run, and its standard output. The parser's
// file storage adds each file that it opens, and each name under which it looked for one in vain; the rest
// is what the run may read without opening it now, such as a declared entity that is never used.
#pragma once

#include <set>

#include "converter/host.h"
#include "converter/paths.h"

namespace OpenSP {

class ProtectedFiles {
public:
    explicit ProtectedFiles(const Host& host) : host_{host} {}

    // An input that the parser has opened, or a file that the run writes through a descriptor of its own.
    void addDescriptor(int descriptor);
    // A name that the parser tried, which would lead it to a file made there later.
    void addMissing(const std::string& path);
    // A catalog that the parser read. It reads the catalogs of a DELEGATE entry only when a public
    // identifier calls for them, so those are protected by name.
    void addCatalogRead(const std::string& path, std::string_view text);

    // Adds every local file that a formal system identifier names.
    void addSystemId(const StringC& systemId);
    void addEntity(const Entity& entity);
    // Whatever a declaration names may be read, by the parser or by us, and not only where it is used.
    void addDeclarationsOf(const Dtd& dtd);

    bool includes(const std::string& path) const;

    // While one lives, the parser's file storage examines files rather than reading them: it opens nothing
    // that could make it wait, and reads from no pipe or device, which hold no file that an output could
    // replace. For the parses and look-ups that only protect.
    class Examining {
    public:
        explicit Examining(const ProtectedFiles& files) : files_{files} { ++files_.examining_; }
        Examining(const Examining&) = delete;
        ~Examining() { --files_.examining_; }

    private:
        const ProtectedFiles& files_;
    };
    bool examining() const { return examining_ > 0; }

private:
    bool parse(const StringC& systemId, ParsedSystemId& parts,
               const StorageObjectLocation* declaredIn = nullptr) const;
    void addSystemIdIn(const std::string& file, const std::string& systemId);
    void addParts(const ParsedSystemId& parts);
    void addFile(const StorageObjectSpec& file);
    void addPath(const std::string& path);
    void add(std::optional<FileId> file);
    std::string pathOf(const StorageObjectSpec& file) const;

    const Host& host_;
    std::set<FileId> files_;
    // The parser looks for an input here first, and would take a new output file for it. By the folder where
    // that exists, since a resolved path can grow past what the system takes; by the resolved path otherwise.
    std::set<FileSlot::Key> missingSlots_;
    std::set<std::filesystem::path> missingPaths_;
    mutable int examining_ = 0;
};

}  // namespace OpenSP
