#include "support/mtime_order.h"

#include <initializer_list>

#include "support/chain_hash.h"
#include "support/file_times.h"

namespace support {
namespace {

// Resolutions are in nanoseconds: a power of ten up to a second, or two seconds.
constexpr long one_second = 1'000'000'000;
constexpr long two_seconds = 2 * one_second;

struct dev_time_resolution {
    dev_t device;
    long res_ns = two_seconds;  // an upper bound until it is exact
    bool is_exact = false;
};

std::size_t dev_resolution_hash(const dev_time_resolution& entry, std::size_t bucket_count) {
    return entry.device % bucket_count;
}

bool dev_resolution_equal(const dev_time_resolution& a, const dev_time_resolution& b) {
    return a.device == b.device;
}

// The cache's entry for the device of `fresh`; or that itself, when memory is short.
dev_time_resolution& cached(dev_time_resolution& fresh) {
    static ChainHashPtr<dev_time_resolution> resolution_cache;
    if (!resolution_cache) {
        resolution_cache = chain_hash_create<dev_time_resolution>(
            16, nullptr, dev_resolution_hash, dev_resolution_equal, [](auto* entry) { std::free(entry); });
        if (!resolution_cache) return fresh;
    }
    if (auto* known = chain_hash_lookup(*resolution_cache, fresh)) return *known;

    Block<dev_time_resolution> entry{static_cast<dev_time_resolution*>(std::malloc(sizeof fresh))};
    if (!entry) return fresh;
    entry[0] = fresh;
    return chain_hash_insert(*resolution_cache, entry.get()) ? *entry.release() : fresh;
}

mtime_order order_of(const timespec& destination, const timespec& source) {
    const auto order =
        std::pair{destination.tv_sec, destination.tv_nsec} <=> std::pair{source.tv_sec, source.tv_nsec};
    return std::is_lt(order)   ? mtime_order::older
           : std::is_gt(order) ? mtime_order::newer
                               : mtime_order::same;
}

// No resolution is coarse enough to make these equal.
bool far_apart(const timespec& a, const timespec& b) {
    const auto [earlier, later] = std::minmax(a.tv_sec, b.tv_sec);
    return earlier < later && earlier + 1 < later;
}

timespec truncated(const timespec& time, long resolution) {
    return {resolution == two_seconds ? time.tv_sec & ~1 : time.tv_sec,
            time.tv_nsec - time.tv_nsec % resolution};
}

// The coarsest resolution, up to `bound`, at which a file system could have stored all these times.
long coarsest_resolution(std::initializer_list<timespec> times, long bound) {
    long resolution = 1;
    while (resolution < bound) {
        const long coarser = std::min(resolution * 10, two_seconds);
        for (const timespec& time : times) {
            if (order_of(truncated(time, coarser), time) != mtime_order::same) return resolution;
        }
        resolution = coarser;
    }
    return resolution;
}

// Stores a time that has something in every digit below `bound`, and sees how much of it survives.
std::optional<long> probe_resolution(const char* name, const FileStatus& file, long bound) {
    const bool is_link = S_ISLNK(file.st_mode);
    const auto set_mtime = [&](const timespec& time) {
        const TimePair times{file.st_atim, time};
        return is_link ? set_link_times(name, times) : set_times_by_name(name, times);
    };

    const timespec original = file.st_mtim;
    if (!set_mtime({original.tv_sec | (bound == two_seconds ? 1 : 0), original.tv_nsec + bound / 9})) {
        return std::nullopt;
    }
    const auto probed = is_link ? entry_status(name) : file_status(name);
    if (!probed || order_of(probed->st_mtim, original) != mtime_order::same) set_mtime(original);
    if (!probed) return std::nullopt;
    return coarsest_resolution({probed->st_mtim}, bound);
}

}  // namespace

mtime_order compare_mtimes_by_resolution(const char* destination_name, const FileStatus& destination,
                                         const FileStatus& source, unsigned options) {
    const mtime_order exact_order = order_of(destination.st_mtim, source.st_mtim);
    if (!(options & at_destination_precision) || exact_order == mtime_order::same ||
        far_apart(destination.st_mtim, source.st_mtim)) {
        return exact_order;
    }

    dev_time_resolution fresh{destination.st_dev};
    dev_time_resolution& known = cached(fresh);
    const auto order_as_known = [&] {
        return order_of(destination.st_mtim, truncated(source.st_mtim, known.res_ns));
    };
    if (known.is_exact) return order_as_known();

    known.res_ns =
        coarsest_resolution({destination.st_atim, destination.st_ctim, destination.st_mtim}, known.res_ns);
    if (known.res_ns > 1) {
        // Spare the probe when every resolution up to the bound gives the same answer.
        if (order_as_known() == exact_order) return exact_order;
        const auto probed = probe_resolution(destination_name, destination, known.res_ns);
        if (!probed) return mtime_order::unknown;
        known.res_ns = *probed;
    }
    known.is_exact = true;
    return order_as_known();
}

}  // namespace support
