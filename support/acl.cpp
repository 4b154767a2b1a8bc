/*
 * Sets permissions as access control lists and falls back to mode bits where lists are not
 * supported. The access list is set first; special mode bits and the default list of a directory
 * follow once that has worked. Causes of failure travel in errno up to the reporting functions, so
 * cleanup and fallback steps must not overwrite them.
 */
#include "support/acl.h"

#include <acl/libacl.h>

#include <memory>
#include <type_traits>

#include "support/report.h"
#include "support/saved_errno.h"

namespace support {
namespace {

// Lists are released on the way out of a function, after a failure may have set errno. Restoring
// it keeps the cause for the caller.
struct FreeAcl {
    void operator()(acl_t acl) const {
        const SavedErrno saved;
        acl_free(acl);
    }
};
using Acl = std::unique_ptr<std::remove_pointer_t<acl_t>, FreeAcl>;

// Errors taken to mean that lists do not work here, as opposed to a real failure such as a denied
// permission.
bool not_well_supported(int error_number) {
    return error_number == EOPNOTSUPP || error_number == ENOSYS || error_number == EINVAL ||
           error_number == EBUSY;
}

bool set_access_acl(const char* name, int descriptor, const Acl& acl) {
    if (descriptor != -1) return acl_set_fd(descriptor, acl.get()) == 0;
    return acl_set_file(name, ACL_TYPE_ACCESS, acl.get()) == 0;
}

// A list has no place for these.
bool set_special_bits(const char* name, int descriptor, mode_t mode) {
    // If `mode` has none of these bits, no call is made. Otherwise the whole mode is set, not just
    // the special bits.
    return !(mode & special_mode_bits) || set_mode_fd_or_name(name, descriptor, mode);
}

// For a list that could not be set: the mode is a full substitute only if it says the same.
bool fall_back_to_mode(const char* name, int descriptor, mode_t mode, const Acl& acl) {
    // Saved first, since the calls below may change errno.
    const int cause = errno;
    // The comparison with false matters: an absent answer, after a failed check, is not equal to
    // false and so counts as a possible loss.
    const bool nothing_lost = not_well_supported(cause) && acl_has_extra_entries(acl.get()) == false;
    const bool mode_set = set_mode_fd_or_name(name, descriptor, mode);
    // The mode is set even when entries are lost, but the result is then a failure with the
    // original cause. If nothing is lost, errno is left as the mode change set it.
    if (!nothing_lost) errno = cause;
    return nothing_lost && mode_set;
}

acl_transfer outcome_of_setting(bool succeeded) {
    return succeeded ? acl_transfer::done : acl_transfer::cannot_set;
}

acl_transfer transfer_default_acl(const char* source, const char* destination) {
    // A directory without a default list yields an empty list, not a null one, so null means a
    // real failure.
    const Acl acl{acl_get_file(source, ACL_TYPE_DEFAULT)};
    if (!acl) return acl_transfer::cannot_read;
    return outcome_of_setting(acl_set_file(destination, ACL_TYPE_DEFAULT, acl.get()) == 0);
}

}  // namespace

bool set_mode_fd_or_name(const char* name, int descriptor, mode_t mode) {
    return (descriptor != -1 ? fchmod(descriptor, mode) : chmod(name, mode)) == 0;
}

bool apply_mode_acl(const char* name, int descriptor, mode_t mode) {
    // The new list has just the owner, group and other entries: 0640 gives rw-, r-- and ---.
    // Setting it drops entries for named users and groups, which a mode change alone would leave
    // in place.
    const Acl acl{acl_from_mode(mode)};
    if (!acl) return false;
    // Where lists work, their failure is reported as it is: a mode set regardless would change the file
    // halfway.
    if (!set_access_acl(name, descriptor, acl)) {
        return not_well_supported(errno) && set_mode_fd_or_name(name, descriptor, mode);
    }
    // `mode` must include the file type bits for this test. The call takes only a name, so
    // directories need a valid one even when a descriptor is given.
    if (S_ISDIR(mode) && acl_delete_def_file(name) != 0) return false;
    return set_special_bits(name, descriptor, mode);
}

bool apply_mode_acl_report(const char* name, int descriptor, mode_t mode) {
    return apply_mode_acl(name, descriptor, mode) ||
           report_failure(errno, "setting permissions for %s", name);
}

acl_transfer transfer_acl(const char* source, int source_fd, const char* destination, int destination_fd,
                          mode_t mode) {
    const Acl acl{source_fd != -1 ? acl_get_fd(source_fd) : acl_get_file(source, ACL_TYPE_ACCESS)};
    if (!acl) {
        // Without list support at the source, its mode says everything. The destination may still
        // have a list, so it gets a full apply_mode_acl.
        if (!not_well_supported(errno)) return acl_transfer::cannot_read;
        return outcome_of_setting(apply_mode_acl(destination, destination_fd, mode));
    }
    if (!set_access_acl(destination, destination_fd, acl)) {
        return outcome_of_setting(fall_back_to_mode(destination, destination_fd, mode, acl));
    }
    if (!set_special_bits(destination, destination_fd, mode)) return acl_transfer::cannot_set;
    return S_ISDIR(mode) ? transfer_default_acl(source, destination) : acl_transfer::done;
}

acl_transfer transfer_acl_report(const char* source, int source_fd, const char* destination,
                                 int destination_fd, mode_t mode) {
    const acl_transfer outcome = transfer_acl(source, source_fd, destination, destination_fd, mode);
    // A read failure is blamed on the source, a failure to set on the destination.
    if (outcome == acl_transfer::cannot_read) report_failure(errno, "%s", source);
    if (outcome == acl_transfer::cannot_set) {
        report_failure(errno, "preserving permissions for %s", destination);
    }
    return outcome;
}

std::optional<bool> acl_has_extra_entries(acl_t acl) {
    for (int which = ACL_FIRST_ENTRY;; which = ACL_NEXT_ENTRY) {
        acl_entry_t entry;
        acl_tag_t tag;
        // The result is 1 for an entry, 0 after the last one and negative on failure.
        const int found = acl_get_entry(acl, which, &entry);
        if (found == 0) return false;
        if (found < 0 || acl_get_tag_type(entry, &tag) != 0) return std::nullopt;
        // A mask or an entry for a named user or group goes beyond the nine permission bits.
        if (tag != ACL_USER_OBJ && tag != ACL_GROUP_OBJ && tag != ACL_OTHER) return true;
    }
}

std::optional<bool> file_acl_status(const char* name, const FileStatus& status) {
    // Answered from the status, because acl_extended_file would follow the link and describe its
    // target.
    if (S_ISLNK(status.st_mode)) return false;
    const int extended = acl_extended_file(name);
    if (extended < 0 && !not_well_supported(errno)) return std::nullopt;
    // An unsupported file system gets here with -1 and counts as having no extra entries.
    return extended > 0;
}

}  // namespace support
