/*
 * Asks the kernel for a file's extents with the FIEMAP ioctl and gathers them into ordered
 * batches. After extent_scan_begin, each extent_scan_read drops the previous batch and fills a new
 * one by one or more requests, going on from next_offset. append_extent merges and trims on the
 * way in. The caller must finish with a batch before it reads the next, and stop once
 * reached_last_extent is set.
 */
#include "installer/extent_scan.h"

#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>

#include <cassert>
#include <cerrno>
#include <cstddef>
#include <limits>

namespace installer {
namespace {

constexpr std::size_t request_size = 4096;
// With a header of 32 bytes and 56 for each extent, (4096 - 32) / 56 gives 72.
constexpr std::size_t extents_per_request = (request_size - sizeof(fiemap)) / sizeof(fiemap_extent);

extent_entry entry_of(const fiemap_extent& extent) {
    constexpr std::uint64_t largest_offset = std::numeric_limits<off_t>::max();
    // Compares by subtraction, since a sum could wrap around. What passes has an end() that fits
    // in off_t.
    assert(extent.fe_length <= largest_offset && extent.fe_logical <= largest_offset - extent.fe_length);
    return {static_cast<off_t>(extent.fe_logical), static_cast<off_t>(extent.fe_length), extent.fe_flags};
}

// Adds the answer to one request to the batch.
bool request_extents(extent_scanner& scanner) {
    alignas(fiemap) std::byte buffer[request_size]{};
    auto& map = *reinterpret_cast<fiemap*>(buffer);
    map.fm_start = static_cast<std::uint64_t>(scanner.next_offset);
    map.fm_length = FIEMAP_MAX_OFFSET - map.fm_start;
    map.fm_flags = scanner.request_flags;
    map.fm_extent_count = extents_per_request;
    if (ioctl(scanner.source_fd, FS_IOC_FIEMAP, &map) < 0) return false;

    for (std::size_t i = 0; i < map.fm_mapped_extents; ++i) {
        if (append_extent(scanner, entry_of(map.fm_extents[i]))) continue;
        // No system call has failed here, so errno needs a cause of its own.
        errno = EIO;
        return false;
    }
    // The test for zero must come first: the batch may then be empty and have no back().
    scanner.reached_last_extent =
        map.fm_mapped_extents == 0 || scanner.extents.back().flags & FIEMAP_EXTENT_LAST;
    return true;
}

}  // namespace

extent_scanner extent_scan_begin(int descriptor) {
    extent_scanner scanner;
    scanner.source_fd = descriptor;
    scanner.request_flags = FIEMAP_FLAG_SYNC;  // Data still in memory might be missing from the map.
    return scanner;
}

bool extent_scan_read(extent_scanner& scanner) {
    std::vector<extent_entry>& batch = scanner.extents;
    batch.clear();
    // Merging can shrink an answer to a few extents, so requests go on until the batch is full or
    // the map ends.
    while (batch.size() < extents_per_request) {
        if (!request_extents(scanner)) {
            scanner.first_read_failed = scanner.next_offset == 0;
            return false;
        }
        // Without a single extent in the whole file this returns false, with reached_last_extent
        // as the reason. An empty answer after earlier extents is a normal end.
        if (scanner.reached_last_extent) return !batch.empty() || scanner.next_offset != 0;
        // Left for the next batch, where it may merge with what follows.
        if (batch.size() > extents_per_request) batch.pop_back();
        // An extent taken off above begins at or after this offset, so the next request returns it
        // again.
        scanner.next_offset = batch.back().end();
    }
    return true;
}

bool append_extent(extent_scanner& scanner, extent_entry extent) {
    extent_entry* const last = scanner.extents.empty() ? nullptr : &scanner.extents.back();
    const off_t covered = last ? last->end() : scanner.next_offset;
    // With 8192 covered, an extent from 4096 to 12288 is cut to 8192 with length 4096. One that
    // ends at 8192 is refused.
    if (extent.logical_start < covered) {
        if (extent.end() <= covered) return false;
        extent = {covered, extent.end() - covered, extent.flags};
    }

    // The LAST bit is left out of the comparison so that the final extent can still merge. Taking
    // over its flags then keeps the bit, which request_extents looks for.
    if (last && extent.logical_start == covered &&
        last->flags == (extent.flags & ~std::uint32_t{FIEMAP_EXTENT_LAST})) {
        last->length += extent.length;
        last->flags = extent.flags;
    } else {
        scanner.extents.push_back(extent);
    }
    return true;
}

}  // namespace installer
