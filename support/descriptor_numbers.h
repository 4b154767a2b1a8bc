// Opening and duplicating descriptors. A file that took the number of a closed standard stream would
// receive that stream's output, so most of these avoid 0, 1 and 2. A failure leaves its cause in errno.
#pragma once

#include <dirent.h>
#include <fcntl.h>

#include <memory>

#include "support/descriptor.h"

namespace support {

struct CloseDirectory {
    void operator()(DIR* stream) const {
        const SavedErrno saved;
        closedir(stream);
    }
};
using DirectoryStream = std::unique_ptr<DIR, CloseDirectory>;

// Opens a directory and nothing else, without waiting for a FIFO or taking a terminal.
inline constexpr int directory_open_flags = O_RDONLY | O_DIRECTORY | O_NOCTTY | O_NONBLOCK;

Descriptor open_avoid_std_fds(const char* name, int flags, mode_t mode = 0);
DirectoryStream opendir_avoid_std_fds(const char* name);
DirectoryStream directory_stream_of(Descriptor directory);

Descriptor dup_above_std(int descriptor);
Descriptor move_fd_above_std(Descriptor descriptor);

bool set_close_on_exec(int descriptor, bool close_on_exec);
Descriptor dup_close_on_exec(int descriptor);

}  // namespace support
