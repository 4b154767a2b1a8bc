// An output file written first under a name of its own beside the file that it is to take the place of.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "converter/output_file.h"
#include "converter/paths.h"

namespace OpenSP {

// Removes the files that are staged and not yet committed when a signal ends the process (any whose default
// is to end it, but those that report a fault of the process itself), or when it exits without unwinding, as
// the library does when memory runs out. A signal that was ignored when the process started stays ignored.
void removeStagedFilesOnAbruptEnd();

// Until `commit`, nothing that existed has changed. A staged file that is never committed is removed, so a
// failed run leaves the earlier outputs whole. It is removed from the folder in which it was made, whatever
// has become of the folder's name since.
class StagedFile {
public:
    // Ready for text unless null; otherwise the reason has been reported, and the run will fail. The file
    // will go to `destination`, and is refused unless `path` leads there now, links followed: the other
    // outputs were told apart from it by that slot, and a folder made for one of them since could have given
    // the way a new end. A file there that may not be written to, such as a read-only one, is refused too.
    static std::unique_ptr<StagedFile> create(const std::string& path, const FileSlot::Key& destination,
                                              Host& host);

    StagedFile(const StagedFile&) = delete;
    ~StagedFile();

    const std::string& path() const { return path_; }
    OutputFile& file() { return *file_; }

    // Closes the file, and answers whether all of it was written. `file` is gone then.
    bool finish();

    // Puts the file where the destination was, so that a link which led there leads to it. Without
    // `replace`, an existing destination is left alone, and the file is refused. What is not a regular file,
    // such as a device, is written to instead. The file is refused too where `path` has come to lead
    // elsewhere since it was staged. A failure is reported.
    bool commit(bool replace, Host& host);

    class Folder;
    class Registration;

private:
    StagedFile(std::string path, FileSlot::Key destination, std::shared_ptr<const Folder> folder,
               std::string temporary, Descriptor copy, std::unique_ptr<OutputFile> file);
    // Makes the file that will take the place of the slot's entry; null, unreported, if it cannot.
    static std::unique_ptr<StagedFile> stageIn(FileSlot slot, const std::string& path, Host& host);
    void removeTemporary();
    // Where the file is to go, if `path` still leads there.
    std::optional<FileSlot> destination() const;
    bool copyIntoDestination(const FileSlot& destination, Host& host) const;
    bool refuse(Host& host) const;

    std::string path_;
    FileSlot::Key destination_;
    // Where the temporary file was made; null where the process had no descriptor to spare for it.
    std::shared_ptr<const Folder> folder_;
    std::string temporary_;  // In the destination's folder. Empty once moved into place, and for a device.
    std::string temporaryByPath_;  // From the working folder, where `folder_` is null.
    std::unique_ptr<Registration> registration_;
    Descriptor copy_;  // For a device, the text to write to it, in memory; otherwise closed.
    std::unique_ptr<OutputFile> file_;
};

}  // namespace OpenSP
