// Comparing modification times across file systems that keep them with different precision.
#pragma once

#include "support/file_status.h"

namespace support {

// How the destination stands to the source.
enum class mtime_order { older = -1, same = 0, newer = 1, unknown = -2 };

// The option to cut the source's time to what the destination's file system can store.
inline constexpr unsigned at_destination_precision = 1;

// Learning a device's precision may set the destination's times for a moment; the answer is unknown if
// that is needed and fails. Each device is learnt once.
mtime_order compare_mtimes_by_resolution(const char* destination_name, const FileStatus& destination,
                                         const FileStatus& source, unsigned options);

}  // namespace support
