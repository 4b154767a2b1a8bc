// Setting and copying permissions through access control lists, or through mode bits where a file system
// has none. A descriptor of -1 means the file's name. A failure leaves its cause in errno.
#pragma once

#include <sys/acl.h>

#include "support/file_status.h"

namespace support {

bool set_mode_fd_or_name(const char* name, int descriptor, mode_t mode);

// Gives the file the rights of `mode` and no others, inherited ones included. If the mode is that of a
// directory, its default list goes too.
bool apply_mode_acl(const char* name, int descriptor, mode_t mode);
bool apply_mode_acl_report(const char* name, int descriptor, mode_t mode);

enum class acl_transfer { done = 0, cannot_set = -1, cannot_read = -2 };

// Gives the destination the lists of the source, whose mode is `mode`.
acl_transfer transfer_acl(const char* source, int source_fd, const char* destination, int destination_fd,
                          mode_t mode);
acl_transfer transfer_acl_report(const char* source, int source_fd, const char* destination,
                                 int destination_fd, mode_t mode);

// Whether a list, or a file's lists, say more than mode bits can; absent after a failure.
std::optional<bool> acl_has_extra_entries(acl_t acl);
std::optional<bool> file_acl_status(const char* name, const FileStatus& status);

}  // namespace support
