// Maps that no file system gives on request.
#include "installer/extent_scan.h"

#include <gtest/gtest.h>
#include <linux/fiemap.h>

namespace installer {
namespace {

using Extents = std::vector<extent_entry>;

constexpr std::uint32_t last = FIEMAP_EXTENT_LAST;
constexpr std::uint32_t unwritten = FIEMAP_EXTENT_UNWRITTEN;

TEST(ExtentScan, MergesLikeNeighboursAndTrimsOverlaps) {
    const struct {
        off_t next_offset;
        Extents reported;
        Extents batch;
    } cases[] = {
        {0, {{0, 10, 0}, {10, 5, 0}, {15, 5, last}}, {{0, 20, last}}},
        {0, {{0, 10, 0}, {11, 5, 0}}, {{0, 10, 0}, {11, 5, 0}}},
        {0, {{0, 10, 0}, {5, 10, 0}}, {{0, 15, 0}}},
        {0, {{0, 10, 0}, {5, 10, unwritten}}, {{0, 10, 0}, {10, 5, unwritten}}},
        {8, {{0, 10, 0}}, {{8, 2, 0}}},
    };
    for (const auto& [next_offset, reported, batch] : cases) {
        extent_scanner scanner;
        scanner.next_offset = next_offset;
        for (const extent_entry& extent : reported) EXPECT_TRUE(append_extent(scanner, extent));
        EXPECT_EQ(scanner.extents, batch);
    }
}

TEST(ExtentScan, DistrustsAnExtentThatBringsNothingNew) {
    extent_scanner scanner;
    ASSERT_TRUE(append_extent(scanner, {0, 10, 0}));
    EXPECT_FALSE(append_extent(scanner, {5, 5, 0}));
}

}  // namespace
}  // namespace installer
