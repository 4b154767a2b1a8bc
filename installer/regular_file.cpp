/*
 * Creates a regular file under a new name and fills it from a source. copy_regular_file opens the
 * source, creates the output, copies the data, and sets times and mode while the output is still
 * open. The data goes by the extent map where the source is sparse and holes are wanted, else by
 * plain reading. If a step fails after creation, the new file stays, and `made` tells the caller
 * which file it is if it could be examined.
 */
#include "installer/regular_file.h"

#include <climits>
#include <memory>
#include <string_view>

#include "installer/copy_data.h"
#include "support/acl.h"
#include "support/byte_io.h"
#include "support/descriptor_numbers.h"
#include "support/file_times.h"
#include "support/report.h"

namespace installer {
namespace {

using support::Descriptor;
using support::FileStatus;
using support::report_failure;

// Begins at a page boundary, where the kernel copies fastest.
class CopyBuffer {
public:
    static std::size_t buffer_alignment() { return static_cast<std::size_t>(getpagesize()); }
    // Leaves room for the extra page, so that size plus alignment stays within SSIZE_MAX.
    static std::size_t largest_size() { return SSIZE_MAX - buffer_alignment(); }

    explicit CopyBuffer(std::size_t size) {
        // One page more than asked for, so that an aligned start always fits. With pages of 4096,
        // a block at 0x1010 loses 4080 bytes in front, and the full size still follows from
        // 0x2000.
        std::size_t room = size + buffer_alignment();
        block_ = support::alloc_or_die(room);
        void* start = block_.get();
        bytes_ = {static_cast<std::byte*>(std::align(buffer_alignment(), size, start, room)), size};
    }

    std::span<std::byte> bytes() const { return bytes_; }

private:
    support::Block<std::byte> block_;
    // Points into block_, and is valid only as long as this object keeps it.
    std::span<std::byte> bytes_;
};

std::size_t io_block_size(const FileStatus& file) {
    constexpr blksize_t smallest = 64 << 10;
    constexpr blksize_t largest = 512 << 20;
    // A size outside 64 KiB to 512 MiB is replaced by 64 KiB, not by the nearer limit: 4096
    // becomes 65536, while 1 MiB stays.
    const bool reasonable = smallest <= file.st_blksize && file.st_blksize <= largest;
    return static_cast<std::size_t>(reasonable ? file.st_blksize : smallest);
}

// Holes are found a buffer at a time, so for them it stays small; else it suits both files.
std::size_t buffer_size(const FileStatus& source, const FileStatus& destination, bool make_holes) {
    if (make_holes) return io_block_size(destination);
    return support::block_size_lcm(io_block_size(source), io_block_size(destination),
                                   CopyBuffer::largest_size());
}

bool is_sparse(const FileStatus& file) {
    // Fewer blocks than the size needs means holes. A file of 1 MiB needs 2048 blocks of 512
    // bytes, so one with 8 is sparse. The division rounds down, so a file under 512 bytes never
    // counts.
    return S_ISREG(file.st_mode) && file.st_blocks < file.st_size / S_BLKSIZE;
}

std::optional<FileStatus> examine(const Descriptor& file, const char* name) {
    const auto status = support::file_status(file.get());
    if (!status) report_failure(errno, "cannot fstat %s", name);
    return status;
}

bool close_file(Descriptor& file, const char* name) {
    // A write error may show up only at close, so the result matters for the copy.
    return file.close() || report_failure(errno, "failed to close %s", name);
}

// The error comes as an argument because looking at the destination may change errno.
void report_not_created(int error_number, const Place& destination) {
    if (error_number == EEXIST) {
        const auto entry = destination.status();
        if (entry && S_ISLNK(entry->st_mode)) {
            report_failure(0, "not writing through dangling symlink %s", destination.path());
            return;
        }
    }
    // Creating a name that ends in a slash gives EISDIR even where no directory exists, so the
    // message says that it is not a directory.
    if (error_number == EISDIR && std::string_view{destination.path()}.ends_with('/')) error_number = ENOTDIR;
    report_failure(error_number, "cannot create regular file %s", destination.path());
}

Descriptor create(const Place& destination, mode_t permissions) {
    // O_EXCL refuses any name that exists, a symbolic link included, so nothing is overwritten or
    // written through a link.
    const int flags = O_WRONLY | O_CREAT | O_EXCL;
    Descriptor file = support::move_fd_above_std(
        Descriptor{openat(destination.folder(), destination.entry(), flags, permissions & ACCESSPERMS)});
    if (!file) report_not_created(errno, destination);
    return file;
}

bool copy_contents(const SourceFile& source, const Descriptor& output, const FileStatus& destination,
                   const char* name, sparse_kind sparse_mode) {
    const bool sparse = is_sparse(source.opened());
    const bool make_holes = S_ISREG(destination.st_mode) &&
                            (sparse_mode == SPARSE_ALWAYS || (sparse_mode == SPARSE_AUTO && sparse));

    support::advise_fd(source.descriptor(), 0, 0, POSIX_FADV_SEQUENTIAL);
    const CopyBuffer buffer{buffer_size(source.opened(), destination, make_holes)};
    const DataCopy copy{{source.descriptor(), source.name()}, {output.get(), name}, buffer.bytes()};
    // SPARSE_ALWAYS with a source that is not sparse skips the map and finds its holes while
    // reading.
    if (make_holes && sparse) {
        const extent_copy outcome = copy_by_extents(copy, source.opened().st_size, sparse_mode);
        if (outcome != extent_copy::plain_copy_needed) return outcome == extent_copy::done;
    }
    return copy_by_reading(copy, make_holes);
}

bool copy_times(const SourceFile& source, const Descriptor& output, const char* name) {
    // These times were taken before the source was opened, so the reading does not show in the
    // access time.
    return support::set_times_fd_or_name(output.get(), name, support::times_of(source.examined())) ||
           report_failure(errno, "preserving times for %s", name);
}

}  // namespace

bool SourceFile::open() {
    // A second call keeps the descriptor and the status from the first.
    if (descriptor_) return true;
    Descriptor file = support::open_avoid_std_fds(name_, O_RDONLY);
    if (!file) return report_failure(errno, "cannot open %s for reading", name_);
    const auto status = examine(file, name_);
    if (!status) return false;
    // The name may have come to mean another file since it was examined; the descriptor shows
    // which file would really be read.
    if (!support::same_inode(*status, examined_)) {
        return report_failure(0, "skipping file %s, as it was replaced while being copied", name_);
    }
    opened_ = *status;
    descriptor_ = std::move(file);
    return true;
}

bool SourceFile::close() {
    return close_file(descriptor_, name_);
}

copy_outcome copy_regular_file(SourceFile& source, const Place& destination, const copy_options& options,
                               mode_t permissions, std::optional<FileStatus>& made) {
    // Opened before the output is created, so an unreadable source leaves no empty file behind.
    if (!source.open()) return copy_outcome::failed;
    Descriptor output = create(destination, permissions);
    if (!output) return copy_outcome::failed;
    const char* const name = destination.path();
    // Set before any data is copied, so the caller has it even when the copy fails.
    made = examine(output, name);
    if (!made || !copy_contents(source, output, *made, name, options.sparse_mode)) {
        return copy_outcome::failed;
    }

    // Follows the data, since writing would change the modification time again.
    const bool times_right = !options.keep_times || copy_times(source, output, name);
    const bool mode_right = !options.apply_new_file_mode ||
                            support::apply_mode_acl_report(name, output.get(), options.new_file_mode);
    const bool output_closed = close_file(output, name);
    // Both files are closed before either result is judged, so one failure does not leave the
    // other open.
    const bool source_closed = source.close();
    if (!mode_right || !output_closed || !source_closed) return copy_outcome::failed;
    return times_right ? copy_outcome::copied : copy_outcome::copied_without_times;
}

}  // namespace installer
