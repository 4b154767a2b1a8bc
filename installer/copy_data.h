// Moves the contents of one open file into another, keeping holes where asked. Failures are reported.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <limits>
#include <optional>
#include <span>

#include "installer/copy_options.h"

namespace installer {

struct NamedDescriptor {
    int descriptor;
    const char* name;
};

struct DataCopy {
    NamedDescriptor source;
    NamedDescriptor destination;
    std::span<std::byte> buffer;
};

struct CopiedRange {
    off_t total_read = 0;
    bool ends_in_hole = false;  // then the destination is too short until it is extended
};

// Copies from the current positions until `limit` or the end of the source. With `make_holes`, a buffer
// full of zeros is skipped instead of written.
std::optional<CopiedRange> copy_data_sparse(const DataCopy& copy, bool make_holes,
                                            off_t limit = std::numeric_limits<off_t>::max());

// Reads the whole source and gives the destination its full length.
bool copy_by_reading(const DataCopy& copy, bool make_holes);

enum class extent_copy { done, failed, plain_copy_needed };

// Neither reads nor writes the source's holes. Nothing has been copied when a plain copy is needed.
extent_copy copy_by_extents(const DataCopy& copy, off_t source_size, sparse_kind sparse_mode);

}  // namespace installer
