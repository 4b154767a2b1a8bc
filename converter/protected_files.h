// The files that no output file may replace: the inputs of the run, and its standard output.
#pragma once

#include <set>

#include "converter/host.h"
#include "converter/paths.h"

namespace OpenSP {

class ProtectedFiles {
public:
    explicit ProtectedFiles(const Host& host) : host_{host} {}

    // Adds every local file that a formal system identifier names.
    void addSystemId(const StringC& systemId);
    void addSourceOf(const Location& location);
    void addEntity(const Entity& entity);
    // Whatever a declaration names may be read, by the parser or by us, and not only where it is used.
    void addDeclarationsOf(const Dtd& dtd);
    void addDescriptor(int descriptor);

    // Adds the catalogs that a formal system identifier names, and those that they name in turn.
    void addCatalog(const StringC& systemId);
    // The parser also reads a catalog beside the document.
    void addCatalogBeside(const StringC& document);

    bool includes(const std::string& path) const;

private:
    bool parse(const StringC& systemId, ParsedSystemId& parts) const;
    void addParts(const ParsedSystemId& parts);
    void addFile(const StorageObjectSpec& file);
    void addCatalogFile(const std::string& path);
    void add(std::optional<FileId> file);
    std::string pathOf(const StorageObjectSpec& file) const;

    const Host& host_;
    std::set<FileId> files_;
    // The parser looks for an input here first, and would take a new output file for it.
    std::set<std::filesystem::path> missingPaths_;
};

}  // namespace OpenSP
