#include "installer/copy_data.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "installer/extent_scan.h"
#include "support/byte_io.h"
#include "support/report.h"

namespace installer {
namespace {

using support::report_failure;

// The block is not empty. Comparing it with itself, shifted, runs at the speed of memcmp.
bool is_all_zero(std::span<const std::byte> block) {
    return block.front() == std::byte{} && std::memcmp(block.data(), block.data() + 1, block.size() - 1) == 0;
}

bool seek(const NamedDescriptor& file, off_t offset, int origin) {
    return lseek(file.descriptor, offset, origin) >= 0 || report_failure(errno, "cannot lseek %s", file.name);
}

bool write_block(const NamedDescriptor& file, std::span<const std::byte> block) {
    return support::write_all_bytes(file.descriptor, block) == block.size() ||
           report_failure(errno, "error writing %s", file.name);
}

bool failed_to_extend(const NamedDescriptor& file) {
    return report_failure(errno, "failed to extend %s", file.name);
}

bool extend(const NamedDescriptor& file, off_t size) {
    return ftruncate(file.descriptor, size) == 0 || failed_to_extend(file);
}

// `copied` describes the file from its start, holes included.
bool copy_extent(const DataCopy& copy, const extent_entry& extent, bool make_holes, CopiedRange& copied) {
    const off_t start = extent.logical_start;
    if (start != copied.total_read &&
        !(seek(copy.source, start, SEEK_SET) && seek(copy.destination, start, SEEK_SET))) {
        return false;
    }
    const auto range = copy_data_sparse(copy, make_holes, extent.length);
    if (range) copied = {start + range->total_read, range->ends_in_hole};
    return range.has_value();
}

}  // namespace

std::optional<CopiedRange> copy_data_sparse(const DataCopy& copy, bool make_holes, off_t limit) {
    CopiedRange range;
    while (range.total_read < limit) {
        const auto wanted = std::min(copy.buffer.size(), static_cast<std::size_t>(limit - range.total_read));
        const ssize_t count = support::read_once_retry(copy.source.descriptor, copy.buffer.first(wanted));
        if (count == 0) break;
        if (count < 0) {
            report_failure(errno, "error reading %s", copy.source.name);
            return std::nullopt;
        }

        const auto block = copy.buffer.first(static_cast<std::size_t>(count));
        range.total_read += count;
        range.ends_in_hole = make_holes && is_all_zero(block);
        const bool stored = range.ends_in_hole ? seek(copy.destination, count, SEEK_CUR)
                                               : write_block(copy.destination, block);
        if (!stored) return std::nullopt;
    }
    return range;
}

bool copy_by_reading(const DataCopy& copy, bool make_holes) {
    const auto range = copy_data_sparse(copy, make_holes);
    if (!range) return failed_to_extend(copy.destination);
    return !range->ends_in_hole || extend(copy.destination, range->total_read);
}

extent_copy copy_by_extents(const DataCopy& copy, off_t source_size, sparse_kind sparse_mode) {
    extent_scanner scanner = extent_scan_begin(copy.source.descriptor);
    CopiedRange copied;
    while (!scanner.reached_last_extent && copied.total_read < source_size) {
        if (!extent_scan_read(scanner) && !scanner.reached_last_extent) {
            if (scanner.first_read_failed) return extent_copy::plain_copy_needed;
            report_failure(errno, "%s: failed to get extents info", copy.source.name);
            return extent_copy::failed;
        }
        for (const extent_entry& extent : scanner.extents) {
            // Space that is reserved beyond the end of the file is in the map too.
            if (extent.logical_start >= source_size) break;
            if (!copy_extent(copy, extent, sparse_mode == SPARSE_ALWAYS, copied)) return extent_copy::failed;
        }
    }
    const bool too_short = copied.total_read < source_size || copied.ends_in_hole;
    return !too_short || extend(copy.destination, source_size) ? extent_copy::done : extent_copy::failed;
}

}  // namespace installer
