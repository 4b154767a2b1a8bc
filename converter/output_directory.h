// The entity output location: how files in it are named, and which of them may be written.
#pragma once

#include <memory>

#include "converter/output_file.h"
#include "converter/output_options.h"
#include "converter/protected_files.h"

namespace OpenSP {

class OutputDirectory {
public:
    // The files declare `encodingName` unless it is empty.
    OutputDirectory(const std::string& location, Chars encodingName, const OutputOptionSet& options,
                    const ProtectedFiles& protectedFiles, Host& host);

    // Each chooses the path of a file and creates the directories that lead to it.
    std::string prepareDeclarationFile(std::string_view name) const;
    std::string prepareEntityFile(Chars systemId) const;

    std::unique_ptr<OutputFile> create(const std::string& path) const;

private:
    std::string prepare(std::string path, Chars shownAs) const;
    std::string relativePathOf(Chars systemId) const;
    void makeDirectories(const std::string& path) const;
    bool mayCreate(const std::string& directory) const;
    void chooseFreshFileName(std::string& path) const;

    std::string location_;
    CharString encodingName_;
    const OutputOptionSet& options_;
    const ProtectedFiles& protectedFiles_;
    Host& host_;
};

}  // namespace OpenSP
