// Changing the working directory and coming back. When the directory cannot be opened there is no way
// back, so the change is made in a child process, which does the work until the next savewd_restore.
#pragma once

#include <sys/types.h>

#include <functional>
#include <span>

#include "support/descriptor.h"

namespace support {

enum class savewd_phase {
    wd_initial,     // nothing is saved
    wd_fd_saved,    // dir_fd is the working directory
    wd_fd_changed,  // dir_fd is the directory to return to
    wd_forked,      // changes are left to a child
    wd_error,       // the way back is lost
    wd_finished,    // changes are for good
};
using enum savewd_phase;

struct savewd_state {
    savewd_phase phase = wd_initial;
    Descriptor dir_fd;
    pid_t child = -1;  // 0 in the child itself, -1 while there is none
    int savewd_error_number = 0;
};

// Options of savewd_chdir.
inline constexpr unsigned chdir_nofollow = 1;   // refuse a symbolic link
inline constexpr unsigned chdir_need_open = 2;  // refuse a directory that may be entered but not opened
inline constexpr unsigned chdir_open_only = 4;  // stay here if the directory can be opened

enum class chdir_outcome {
    done = 0,
    failed = -1,     // errno has the cause
    delegated = -2,  // this is the parent of the child that carries on
};

struct OpenedDirectory {
    Descriptor descriptor;
    int error_number = 0;  // why there is no descriptor
};

void savewd_reset(savewd_state& state);
int savewd_error_of(const savewd_state& state);

chdir_outcome savewd_chdir(savewd_state& state, const char* directory, unsigned options,
                           OpenedDirectory* opened = nullptr);

// Returns 0, or -1 with errno. A child ends here with `status`, which this call returns in its parent.
int savewd_restore(savewd_state& state, int status);

// Gives up the way back. A child must have been waited for with savewd_restore.
void savewd_finish(savewd_state& state);

// Returns an exit status. It must refuse a relative name while savewd_error_of is not 0.
using savewd_name_fn = std::function<int(const char* name, savewd_state&)>;

// Visits each name, a relative one from the original working directory, and returns the largest status.
// The working directory may have changed afterwards.
int savewd_each_name(std::span<char* const> names, const savewd_name_fn& visit);

}  // namespace support
