// The entity output location: how files in it are named, and which of them may be written.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "converter/output_file.h"
#include "converter/output_options.h"
#include "converter/protected_files.h"
#include "converter/staged_file.h"

namespace OpenSP {

class OutputDirectory {
public:
    // The files declare `encodingName` unless it is empty.
    OutputDirectory(const std::string& location, Chars encodingName, const OutputOptionSet& options,
                    const ProtectedFiles& protectedFiles, Host& host);

    // Each chooses the path of a file and creates the directories that lead to it. No two get the same
    // numbered version.
    std::string prepareDeclarationFile(std::string_view name);
    std::string prepareEntityFile(Chars systemId);

    // How a declaration file in the location names the file at `path`, so that a reader finds it.
    CharString referenceFromLocation(const std::string& path) const;

    // The file that writing to `path` would change: where its links lead, dangling ones too.
    FileSlot::Key destinationOf(const std::string& path) const;

    // Writes `xml` under a temporary name beside `destination`, where `path` led when it was prepared. A
    // refusal or a failed write ends the run.
    std::unique_ptr<StagedFile> stage(const std::string& path, const FileSlot::Key& destination,
                                      Chars xml) const;

    // Ends the run, with every file as it was, if any of `files` would replace an input, or could not be put
    // in place as it was staged. Otherwise puts each in place, and ends the run at the first that fails.
    void commit(const std::vector<StagedFile*>& files) const;

private:
    std::string prepare(std::string path, Chars shownAs);
    std::string relativePathOf(Chars systemId) const;
    void makeDirectories(const std::string& path) const;
    bool mayCreate(const std::string& directory) const;
    void chooseFreshFileName(std::string& path) const;
    void refuseInput(const std::string& path) const;

    std::string location_;
    CharString encodingName_;
    const OutputOptionSet& options_;
    const ProtectedFiles& protectedFiles_;
    Host& host_;
    std::set<FileSlot::Key> prepared_;  // By destination, since the files do not exist yet.
};

}  // namespace OpenSP
