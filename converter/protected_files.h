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
    void addDescriptor(int descriptor);

    bool includes(const std::string& path) const;

private:
    void addParts(const ParsedSystemId& parts);
    void addFile(const StorageObjectSpec& file);
    void add(std::optional<FileId> file);

    const Host& host_;
    std::set<FileId> files_;
    // The parser looks for an input here first, and would take a new output file for it.
    std::set<std::filesystem::path> missingPaths_;
};

}  // namespace OpenSP
