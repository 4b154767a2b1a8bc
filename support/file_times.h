// Setting a file's times: to the nanosecond, or to the microsecond once the kernel turns out to lack the
// calls for that. A failure leaves its cause in errno.
#pragma once

#include <array>
#include <ctime>
#include <optional>

#include "support/file_status.h"

namespace support {

// The access time, then the modification time. The nanoseconds may be UTIME_NOW or UTIME_OMIT. Where a pair
// is optional, its absence means that both times are now.
using TimePair = std::array<timespec, 2>;

inline TimePair times_of(const FileStatus& status) {
    return {status.st_atim, status.st_mtim};
}

// What the process has learnt about the nanosecond calls, for files and for symbolic links themselves.
enum class call_state { unknown = 0, works = 1, missing = -1 };
extern call_state utimensat_state;
extern call_state link_utimensat_state;

// Uses the descriptor unless it is negative; the name may be null. Symbolic links are followed.
bool set_times_fd_or_name(int descriptor, const char* name, std::optional<TimePair> times);
bool set_times_by_name(const char* name, const std::optional<TimePair>& times);
// The same for `name` within `directory`, as the *at calls take them.
bool set_times_at(int directory, const char* name, const std::optional<TimePair>& times);

// These set the times of a symbolic link itself. The second has no fallback.
bool set_link_times(const char* name, std::optional<TimePair> times);
bool set_times_at_nofollow(int directory, const char* name, const std::optional<TimePair>& times);

enum class time_pair_kind { invalid = -1, plain = 0, special = 1, one_omitted = 2 };

// Also clears the seconds of special values. Sets EINVAL for nanoseconds out of range.
time_pair_kind validate_timespec(TimePair& times);

// Replaces special values by what they stand for. Returns true if both are omitted: nothing is to be set.
bool normalize_times(const FileStatus& status, std::optional<TimePair>& times);

timespec current_time();

}  // namespace support
