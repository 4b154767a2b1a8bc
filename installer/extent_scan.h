// Reads from the kernel, in batches, where a file has data. What lies between two extents is a hole.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <vector>

namespace installer {

struct extent_entry {
    off_t logical_start;
    off_t length;
    std::uint32_t flags;  // FIEMAP_EXTENT_ bits

    off_t end() const { return logical_start + length; }
    bool operator==(const extent_entry&) const = default;
};

struct extent_scanner {
    int source_fd = -1;
    off_t next_offset = 0;
    std::uint32_t request_flags = 0;
    bool first_read_failed = false;  // there is no map: the file must be read in full
    bool reached_last_extent = false;
    std::vector<extent_entry> extents;  // the current batch, in order and without overlaps
};

extent_scanner extent_scan_begin(int descriptor);

// Replaces the batch by the next one. When it returns false and neither flag says why, errno does.
bool extent_scan_read(extent_scanner& scanner);

// Adds an extent to the batch: merged with a like neighbour, and without what is covered already. Returns
// false if nothing of it is new, which means that the map is not to be trusted.
bool append_extent(extent_scanner& scanner, extent_entry extent);

}  // namespace installer
