// An output file written first under a name of its own beside the file that it is to take the place of, and
// the abrupt ends of the process that must remove it.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>

#include "converter/output_file.h"
#include "converter/paths.h"

namespace OpenSP {

// Removes the files that are staged and not yet committed when a signal ends the process (any whose default
// is to end it, but those that report a fault of the process itself), or when it exits without unwinding.
// A signal that was ignored when the process started stays ignored. The handler stays in force, so that a
// second copy of a signal waits until the first has ended the process.
void removeStagedFilesOnAbruptEnd();

// Ends the run when memory runs out, as the parser library does, with its message and status 1, but with no
// staged file left and nothing else run: every way on from here would need memory again.
[[noreturn]] void endForLackOfMemory() noexcept;

// While one lives, the signals that end the run wait, and take effect once the last has gone. Holds nest, and
// only the outermost costs calls.
class AbruptEndsHeld {
public:
    AbruptEndsHeld();
    AbruptEndsHeld(const AbruptEndsHeld&) = delete;
    ~AbruptEndsHeld();
};

// Until `commit`, nothing that existed has changed. A staged file that is never committed is removed, so a
// failed run leaves the earlier outputs whole. It is removed from the folder in which it was made, whatever
// has become of the folder's name since.
class StagedFile {
public:
    // Ready for text. The file will go to `destination`, and is refused unless `path` leads there now, links
    // followed: the other outputs were told apart from it by that slot, and a folder made for one of them
    // since could have given the way a new end. A file there that may not be written to, such as a read-only
    // one, or a folder, is refused too. A refusal ends the run.
    static std::unique_ptr<StagedFile> create(const std::string& path, const FileSlot::Key& destination,
                                              Host& host);

    StagedFile(const StagedFile&) = delete;
    ~StagedFile();

    const std::string& path() const { return path_; }
    OutputFile& file() { return *file_; }

    // Closes the file, and answers whether all of it was written. `file` is gone then.
    bool finish();

    // A commit takes these steps, each over all the files of a run before the next, so that a refusal
    // leaves every destination as it was, and no signal comes between the renames.
    //
    // Whether the destination is still what the file was staged for, and may still be replaced: without
    // `replace` it must not exist. A refusal is reported.
    bool check(bool replace, Host& host) const;
    // What is not a regular file, such as a device, is written to rather than replaced, and cannot be taken
    // back. Does nothing for the other files. A failure is reported.
    bool writeInto(Host& host) const;
    bool writesInPlace() const { return way_ == Way::writeInto; }
    // Puts the file where the destination was, so that a link which led there leads to it. Without `replace`,
    // an existing destination is left alone. A failure is reported.
    bool moveIntoPlace(bool replace, Host& host);

    class Folder;
    class Registration;

private:
    // How the file takes the place of what its destination holds.
    enum class Way { create, replace, writeInto, refused };

    static Way wayInto(const FileSlot& slot, const std::optional<struct stat>& existing);
    StagedFile(std::string path, FileSlot::Key destination, Way way);
    // Makes the file that will take the place of the slot's entry, listed before it exists.
    bool stageIn(FileSlot slot, const std::optional<struct stat>& replaced, Host& host);
    void removeTemporary();
    // Where the file is to go, if `path` still leads there.
    std::optional<FileSlot> destination() const;
    bool refuse(Host& host) const;

    std::string path_;
    FileSlot::Key destination_;
    Way way_;
    // Where the temporary file was made; null where the process had no descriptor to spare for it.
    std::shared_ptr<const Folder> folder_;
    // The temporary file's name, in `folder_` or from the working folder. Null once it has been moved into
    // place, and for a device.
    std::unique_ptr<Registration> registration_;
    Descriptor copy_;  // For a device, the text to write to it, in memory; otherwise closed.
    std::unique_ptr<OutputFile> file_;
};

}  // namespace OpenSP
