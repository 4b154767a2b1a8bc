#include "support/descriptor_numbers.h"

namespace support {

Descriptor open_avoid_std_fds(const char* name, int flags, mode_t mode) {
    return move_fd_above_std(Descriptor{open(name, flags, flags & O_CREAT ? mode : 0)});
}

DirectoryStream opendir_avoid_std_fds(const char* name) {
    DirectoryStream stream{opendir(name)};
    if (!stream || dirfd(stream.get()) > STDERR_FILENO) return stream;
    return directory_stream_of(dup_above_std(dirfd(stream.get())));
}

DirectoryStream directory_stream_of(Descriptor directory) {
    DirectoryStream stream{directory ? fdopendir(directory.get()) : nullptr};
    if (stream) directory.release();
    return stream;
}

Descriptor dup_above_std(int descriptor) {
    return Descriptor{fcntl(descriptor, F_DUPFD, STDERR_FILENO + 1)};
}

Descriptor move_fd_above_std(Descriptor descriptor) {
    if (!descriptor || descriptor.get() > STDERR_FILENO) return descriptor;
    return dup_above_std(descriptor.get());
}

bool set_close_on_exec(int descriptor, bool close_on_exec) {
    const int flags = fcntl(descriptor, F_GETFD);
    if (flags < 0) return false;
    const int wanted = close_on_exec ? flags | FD_CLOEXEC : flags & ~FD_CLOEXEC;
    return wanted == flags || fcntl(descriptor, F_SETFD, wanted) == 0;
}

Descriptor dup_close_on_exec(int descriptor) {
    return Descriptor{fcntl(descriptor, F_DUPFD_CLOEXEC, 0)};
}

}  // namespace support
