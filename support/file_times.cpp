#include "support/file_times.h"

#include <fcntl.h>
#include <sys/time.h>

#include <algorithm>
#include <cerrno>

namespace support {
namespace {

constexpr long nanoseconds_per_second = 1'000'000'000;
constexpr long nanoseconds_per_microsecond = 1000;

using MicrosecondPair = std::array<timeval, 2>;

bool is_omitted(const timespec& time) {
    return time.tv_nsec == UTIME_OMIT;
}

bool is_now(const timespec& time) {
    return time.tv_nsec == UTIME_NOW;
}

bool is_special(const timespec& time) {
    return is_omitted(time) || is_now(time);
}

template <class Pair>
const typename Pair::value_type* data_or_null(const std::optional<Pair>& times) {
    return times ? times->data() : nullptr;
}

void fill_omitted(TimePair& times, const FileStatus& status) {
    if (is_omitted(times[0])) times[0] = status.st_atim;
    if (is_omitted(times[1])) times[1] = status.st_mtim;
}

// Validates the times. Some file systems mishandle a lone omitted one, so that is taken from `examine()`.
bool prepare(std::optional<TimePair>& times, auto examine) {
    if (!times) return true;
    const time_pair_kind kind = validate_timespec(*times);
    if (kind != time_pair_kind::one_omitted) return kind != time_pair_kind::invalid;
    const std::optional<FileStatus> status = examine();
    if (status) fill_omitted(*times, *status);
    return status.has_value();
}

// Some kernels answer a call that they lack with a positive number.
bool call_exists(int result) {
    return result == 0 || (result < 0 && errno != ENOSYS);
}

std::optional<MicrosecondPair> in_microseconds(const std::optional<TimePair>& times) {
    if (!times) return std::nullopt;
    MicrosecondPair converted;
    std::ranges::transform(*times, converted.begin(), [](const timespec& time) {
        return timeval{time.tv_sec, time.tv_nsec / nanoseconds_per_microsecond};
    });
    return converted;
}

// Some file systems round to the nearest second, which would put a copy ahead of its source.
void undo_rounding_up(int descriptor, MicrosecondPair times) {
    const auto may_round_up = [](const timeval& time) { return time.tv_usec >= 500'000; };
    if (std::ranges::none_of(times, may_round_up)) return;
    const auto status = file_status(descriptor);
    if (!status) return;

    bool rounded = false;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const timespec stored = times_of(*status)[i];
        if (may_round_up(times[i]) && stored.tv_nsec == 0 && stored.tv_sec > times[i].tv_sec &&
            stored.tv_sec - 1 == times[i].tv_sec) {
            times[i].tv_usec = 0;
            rounded = true;
        }
    }
    if (rounded) futimesat(descriptor, nullptr, times.data());
}

// Without a descriptor, `name` is taken within `directory`.
bool set_microsecond_times(int descriptor, int directory, const char* name,
                           const std::optional<MicrosecondPair>& times) {
    if (descriptor < 0) return futimesat(directory, name, data_or_null(times)) == 0;
    if (futimesat(descriptor, nullptr, data_or_null(times)) != 0) {
        return name && utimes(name, data_or_null(times)) == 0;
    }
    if (times) undo_rounding_up(descriptor, *times);
    return true;
}

std::optional<FileStatus> status_at(int directory, const char* name) {
    FileStatus status;
    return fstatat(directory, name, &status, 0) == 0 ? std::optional{status} : std::nullopt;
}

// Without a descriptor, `name` is taken within `directory`.
bool set_file_times(int descriptor, int directory, const char* name, std::optional<TimePair> times) {
    if (descriptor < 0 && !name) {
        if (!times || validate_timespec(*times) != time_pair_kind::invalid) errno = EBADF;
        return false;
    }
    const auto examine = [&] {
        return descriptor < 0 ? status_at(directory, name) : file_status(descriptor);
    };
    if (!prepare(times, examine)) return false;

    if (utimensat_state != call_state::missing) {
        const int result = descriptor < 0 ? utimensat(directory, name, data_or_null(times), 0)
                                          : futimens(descriptor, data_or_null(times));
        if (call_exists(result)) {
            utimensat_state = call_state::works;
            return result == 0;
        }
    }
    utimensat_state = link_utimensat_state = call_state::missing;

    if (times && std::ranges::any_of(*times, is_special)) {
        const auto status = examine();
        if (!status) return false;
        if (normalize_times(*status, times)) return true;
    }
    return set_microsecond_times(descriptor, directory, name, in_microseconds(times));
}

}  // namespace

call_state utimensat_state = call_state::unknown;
call_state link_utimensat_state = call_state::unknown;

bool set_times_fd_or_name(int descriptor, const char* name, std::optional<TimePair> times) {
    return set_file_times(descriptor, AT_FDCWD, name, times);
}

bool set_times_by_name(const char* name, const std::optional<TimePair>& times) {
    return set_file_times(-1, AT_FDCWD, name, times);
}

bool set_times_at(int directory, const char* name, const std::optional<TimePair>& times) {
    return set_file_times(-1, directory, name, times);
}

bool set_link_times(const char* name, std::optional<TimePair> times) {
    if (!prepare(times, [&] { return entry_status(name); })) return false;

    if (link_utimensat_state != call_state::missing) {
        const int result = utimensat(AT_FDCWD, name, data_or_null(times), AT_SYMLINK_NOFOLLOW);
        if (call_exists(result)) {
            utimensat_state = link_utimensat_state = call_state::works;
            return result == 0;
        }
    }
    link_utimensat_state = call_state::missing;

    const auto status = entry_status(name);
    if (!status) return false;
    if (normalize_times(*status, times)) return true;
    if (!S_ISLNK(status->st_mode)) return set_times_by_name(name, times);
    errno = ENOSYS;
    return false;
}

bool set_times_at_nofollow(int directory, const char* name, const std::optional<TimePair>& times) {
    return utimensat(directory, name, data_or_null(times), AT_SYMLINK_NOFOLLOW) == 0;
}

time_pair_kind validate_timespec(TimePair& times) {
    for (timespec& time : times) {
        if (is_special(time)) {
            time.tv_sec = 0;
        } else if (time.tv_nsec < 0 || time.tv_nsec >= nanoseconds_per_second) {
            errno = EINVAL;
            return time_pair_kind::invalid;
        }
    }
    if (std::ranges::count_if(times, is_omitted) == 1) return time_pair_kind::one_omitted;
    return std::ranges::any_of(times, is_special) ? time_pair_kind::special : time_pair_kind::plain;
}

bool normalize_times(const FileStatus& status, std::optional<TimePair>& times) {
    if (!times) return false;
    if (std::ranges::all_of(*times, is_omitted)) return true;
    if (std::ranges::all_of(*times, is_now)) {
        times.reset();  // Only this form is allowed to a writer who is not the owner.
    } else {
        fill_omitted(*times, status);
        std::ranges::replace_if(*times, is_now, current_time());
    }
    return false;
}

timespec current_time() {
    timespec now;
    if (clock_gettime(CLOCK_REALTIME, &now) == 0) return now;
    timeval coarse;
    gettimeofday(&coarse, nullptr);
    return {coarse.tv_sec, coarse.tv_usec * nanoseconds_per_microsecond};
}

}  // namespace support
