// An output file written first under a name of its own beside the file that it is to take the place of.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "converter/output_file.h"

namespace OpenSP {

// Until `commit`, nothing that existed has changed. A staged file that is never committed is removed, so a
// failed run leaves the earlier outputs whole.
class StagedFile {
public:
    // Ready for text unless null; otherwise the reason has been reported, and the run will fail.
    // `destination` is the file that `path` leads to, links followed.
    static std::unique_ptr<StagedFile> create(const std::string& path,
                                              const std::filesystem::path& destination, Host& host);

    StagedFile(const StagedFile&) = delete;
    ~StagedFile();

    const std::string& path() const { return path_; }
    OutputFile& file() { return *file_; }

    // Closes the file, and answers whether all of it was written. `file` is gone then.
    bool finish();

    // Puts the file where the destination was, so that a link which led there leads to it. Without
    // `replace`, an existing destination is left alone, and the file is refused. What is not a regular file,
    // such as a device, is written to instead. A failure is reported.
    bool commit(bool replace, Host& host);

private:
    StagedFile(std::string path, std::filesystem::path destination, std::string temporary, bool intoExisting,
               std::unique_ptr<OutputFile> file);
    bool copyIntoDestination(Host& host) const;

    std::string path_;
    std::filesystem::path destination_;
    std::string temporary_;  // Empty once moved into place.
    bool intoExisting_;
    std::unique_ptr<OutputFile> file_;
};

}  // namespace OpenSP
