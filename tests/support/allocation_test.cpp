#include "support/allocation.h"

#include <gtest/gtest.h>

#include "support/program.h"

namespace support {
namespace {

TEST(Allocation, ArraysGrowByHalfAndKeepTheirContents) {
    Block<std::uint64_t> block;
    std::size_t count = 0;
    grow_array_or_die(block, count);
    ASSERT_EQ(count, 8U);
    block[7] = 42;
    grow_array_or_die(block, count);
    ASSERT_EQ(count, 12U);
    block[11] = 43;
    EXPECT_EQ(block[7], 42U);

    realloc_or_die(block, 0);
    EXPECT_FALSE(block);
}

TEST(Allocation, CopiesAreWhole) {
    EXPECT_STREQ(dup_string_or_die("text").get(), "text");
    const Block<std::byte> zeros = alloc_zeroed_or_die(100);
    const Block<std::byte> copy = dup_bytes_or_die({zeros.get(), 100});
    EXPECT_EQ(std::count(copy.get(), copy.get() + 100, std::byte{}), 100);
}

TEST(AllocationDeathTest, ASizeThatWouldWrapEndsTheProgram) {
    const auto grow = [](Block<int> block, std::size_t count) {
        failure_exit_code = 2;
        grow_array_or_die(block, count);
    };
    EXPECT_EXIT(alloc_array_or_die<int>(SIZE_MAX / 2), testing::ExitedWithCode(1), ": memory exhausted\n");
    EXPECT_EXIT(grow(calloc_or_die<int>(1), SIZE_MAX / 5), testing::ExitedWithCode(2), "memory exhausted");
    EXPECT_EXIT(grow(nullptr, SIZE_MAX / 4 + 2), testing::ExitedWithCode(2), "memory exhausted");
}

}  // namespace
}  // namespace support
