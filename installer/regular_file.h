// Makes a new regular file with the contents of a source. Failures are reported.
#pragma once

#include <optional>

#include "installer/copy_options.h"
#include "installer/entries.h"
#include "support/descriptor.h"
#include "support/file_status.h"

namespace installer {

// A source that has been examined by name, and is opened at most once: a FIFO would not bear more.
class SourceFile {
public:
    SourceFile(const char* name, const support::FileStatus& status) : name_{name}, examined_{status} {}

    // Fails if the name has come to mean another file.
    bool open();
    bool close();

    const char* name() const { return name_; }
    int descriptor() const { return descriptor_.get(); }
    const support::FileStatus& examined() const { return examined_; }
    const support::FileStatus& opened() const { return opened_; }

private:
    const char* name_;
    support::FileStatus examined_;
    support::FileStatus opened_{};
    support::Descriptor descriptor_;
};

// The destination must not exist. A failure may leave it half written: `made` then describes the file
// that was created, if any, so that only that file is taken away.
copy_outcome copy_regular_file(SourceFile& source, const Place& destination, const copy_options& options,
                               mode_t permissions, std::optional<support::FileStatus>& made);

}  // namespace installer
