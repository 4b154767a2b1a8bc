#include "support/savewd.h"

#include <sys/wait.h>

#include <algorithm>
#include <cassert>
#include <csignal>
#include <cstdio>

#include "support/close_streams.h"
#include "support/descriptor_numbers.h"

namespace support {
namespace {

void lose_way_back(savewd_state& state) {
    state.phase = wd_error;
    state.savewd_error_number = errno;
    state.dir_fd = {};
}

bool has_child(const savewd_state& state) {
    return state.phase == wd_forked && state.child > 0;
}

void start_child(savewd_state& state) {
    std::signal(SIGCHLD, SIG_DFL);  // An inherited SIG_IGN would discard the child's status.
    std::fflush(stdout);            // Else both processes would write what is buffered.
    state.child = fork();
    if (state.child < 0) lose_way_back(state);
    if (state.child == 0) std::clearerr(stdout);  // The parent reports its own lost output.
}

[[noreturn]] void end_child(int status) {
    close_output_streams();
    _exit(status);
}

int wait_for_child(savewd_state& state) {
    int status = 0;
    while (waitpid(state.child, &status, 0) < 0) assert(errno == EINTR);
    state.child = -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    std::raise(WTERMSIG(status));
    return EXIT_FAILURE;
}

void savewd_save(savewd_state& state) {
    if (state.phase == wd_initial) {
        state.dir_fd = open_avoid_std_fds(".", O_RDONLY);
        if (state.dir_fd) {
            state.phase = wd_fd_saved;
        } else if (errno == EACCES || errno == ESTALE) {
            state.phase = wd_forked;
        } else {
            lose_way_back(state);
        }
    }
    if (state.phase == wd_forked && state.child < 0) start_child(state);
}

bool is_relative(const char* name) {
    return *name != '/';
}

}  // namespace

void savewd_reset(savewd_state& state) {
    state = {};
}

int savewd_error_of(const savewd_state& state) {
    return state.phase == wd_error ? state.savewd_error_number : 0;
}

chdir_outcome savewd_chdir(savewd_state& state, const char* directory, unsigned options,
                           OpenedDirectory* opened) {
    Descriptor own;
    Descriptor& target = opened ? opened->descriptor : own;
    if (opened || options & chdir_nofollow) {
        target =
            Descriptor{open(directory, directory_open_flags | (options & chdir_nofollow ? O_NOFOLLOW : 0))};
        if (opened) opened->error_number = target ? 0 : errno;
        if (!target && (errno != EACCES || options & chdir_need_open)) return chdir_outcome::failed;
        if (target && options & chdir_open_only) return chdir_outcome::done;
    }

    savewd_save(state);
    if (has_child(state)) {
        target = {};
        return chdir_outcome::delegated;
    }
    if ((target ? fchdir(target.get()) : chdir(directory)) != 0) return chdir_outcome::failed;
    if (state.phase == wd_fd_saved) state.phase = wd_fd_changed;
    return chdir_outcome::done;
}

int savewd_restore(savewd_state& state, int status) {
    assert(state.phase != wd_finished);
    if (state.phase == wd_forked && state.child == 0) end_child(status);
    if (has_child(state)) return wait_for_child(state);
    if (state.phase == wd_fd_changed) {
        state.phase = wd_fd_saved;
        if (fchdir(state.dir_fd.get()) != 0) lose_way_back(state);
    }
    if (state.phase != wd_error) return 0;
    errno = state.savewd_error_number;
    return -1;
}

void savewd_finish(savewd_state& state) {
    assert(state.phase != wd_forked || state.child < 0);
    state.dir_fd = {};
    state.phase = wd_finished;
}

int savewd_each_name(std::span<char* const> names, const savewd_name_fn& visit) {
    savewd_state state;
    int status = 0;
    auto relative_names_left = std::ranges::count_if(names, is_relative);
    if (relative_names_left == 0) savewd_finish(state);
    for (const char* name : names) {
        if (is_relative(name)) {
            status = std::max(status, savewd_restore(state, status));
            // An error must outlast this, or the last name would be taken from wherever we are now.
            if (--relative_names_left == 0 && state.phase != wd_error) savewd_finish(state);
        }
        if (!has_child(state)) status = std::max(status, visit(name, state));
    }
    return status;
}

}  // namespace support
