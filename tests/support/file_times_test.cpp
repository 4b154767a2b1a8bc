// Setting and comparing times. The linker sends the nanosecond calls through the stand-ins here.
#include "support/file_times.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include "support/descriptor.h"
#include "support/mtime_order.h"
#include "tests/support/scratch_folder.h"

namespace {

struct Kernel {
    int error_number = 0;  // with which the calls fail
    long resolution = 1;   // of the modification times that utimensat stores
    int calls = 0;
} kernel;

constexpr long second = 1'000'000'000;

long nanoseconds(const timespec& time) {
    return time.tv_sec * second + time.tv_nsec;
}

timespec time_at(long count) {
    return {count / second, count % second};
}

bool refuse_call() {
    ++kernel.calls;
    errno = kernel.error_number;
    return errno != 0;
}

}  // namespace

extern "C" {
decltype(utimensat) __real_utimensat;
decltype(futimens) __real_futimens;

int __wrap_utimensat(int directory, const char* name, const timespec* times, int flags) {
    if (refuse_call()) return -1;
    if (kernel.resolution == 1) return __real_utimensat(directory, name, times, flags);
    const timespec coarse[] = {times[0],
                               time_at(nanoseconds(times[1]) / kernel.resolution * kernel.resolution)};
    return __real_utimensat(directory, name, coarse, flags);
}

int __wrap_futimens(int descriptor, const timespec* times) {
    return refuse_call() ? -1 : __real_futimens(descriptor, times);
}
}

namespace support {
namespace {

constexpr timespec omit{5, UTIME_OMIT};
constexpr timespec now{5, UTIME_NOW};
constexpr long even_second = 1000 * second;

class FileTimes : public InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        create("file");
        std::filesystem::create_symlink("file", "link");
    }

    void TearDown() override {
        kernel = {};
        utimensat_state = link_utimensat_state = call_state::unknown;
        InScratchFolder::TearDown();
    }

    static long mtime(const char* name) { return nanoseconds(status_of(name).st_mtim); }

    // "file" as a device that was never seen before would describe it, had it been written at `time`.
    static FileStatus on_new_device(long resolution, long time) {
        static dev_t next_device = 0;
        kernel = {};
        FileStatus status = status_of("file");
        status.st_dev = next_device++;
        status.st_atim = status.st_ctim = status.st_mtim = time_at(time);
        set_times_by_name("file", times_of(status));
        kernel = {.resolution = resolution};
        return status;
    }

    static mtime_order compare(const FileStatus& file, long source_time,
                               unsigned options = at_destination_precision) {
        FileStatus source{};
        source.st_mtim = time_at(source_time);
        return compare_mtimes_by_resolution("file", file, source, options);
    }
};

TEST_F(FileTimes, SpecialValuesMeanTheSameWithAndWithoutTheNanosecondCalls) {
    const Descriptor file{open("file", O_RDONLY)};
    for (const auto& [error_number, stored] : {std::pair{0, 2'987'654'321}, {ENOSYS, 2'987'654'000}}) {
        kernel = {.error_number = error_number};
        ASSERT_TRUE(set_times_fd_or_name(file.get(), nullptr, TimePair{{{1, 0}, {2, 987'654'321}}}));
        ASSERT_TRUE(set_times_by_name("link", TimePair{omit, omit}));
        EXPECT_EQ(status_of("file").st_atim.tv_sec, 1);
        ASSERT_TRUE(set_link_times("file", TimePair{now, omit}));
        EXPECT_GT(status_of("file").st_atim.tv_sec, 5);
        EXPECT_EQ(mtime("file"), stored);
        ASSERT_TRUE(set_times_by_name("file", std::nullopt));
        EXPECT_GT(mtime("file"), even_second);
    }
    EXPECT_EQ(kernel.calls, 1);
}

TEST_F(FileTimes, ANameWithinAFolderIsTakenThereWithAndWithoutTheNanosecondCalls) {
    std::filesystem::create_directory("sub");
    create("sub/file");
    const Descriptor folder{open("sub", O_PATH | O_DIRECTORY)};
    for (const auto& [error_number, stored] : {std::pair{0, 2}, {ENOSYS, 4}}) {
        kernel = {.error_number = error_number};
        ASSERT_TRUE(set_times_at(folder.get(), "file", TimePair{{{stored - 1, 0}, {stored, 0}}}));
        EXPECT_EQ(mtime("sub/file"), stored * second);
    }
    EXPECT_GT(mtime("file"), even_second);
}

TEST_F(FileTimes, ALinkItselfNeedsTheNanosecondCalls) {
    ASSERT_TRUE(set_link_times("link", TimePair{omit, {7, 1}}));
    EXPECT_EQ(mtime("link"), 7 * second + 1);
    EXPECT_NE(mtime("file"), mtime("link"));
    kernel.error_number = ENOSYS;
    EXPECT_FALSE(set_link_times("link", std::nullopt));
    EXPECT_EQ(errno, ENOSYS);
}

TEST_F(FileTimes, BadArgumentsNeverReachTheKernel) {
    EXPECT_FALSE(set_times_by_name("file", TimePair{now, {0, second}}));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(set_times_fd_or_name(-1, nullptr, std::nullopt));
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(kernel.calls, 0);
}

TEST_F(FileTimes, EachResolutionIsLearntByOneProbe) {
    for (const long resolution : {1L, 100L, 1'000'000L, second, 2 * second}) {
        SCOPED_TRACE(resolution);
        const FileStatus file = on_new_device(resolution, even_second);
        EXPECT_EQ(compare(file, even_second + 1), resolution == 1 ? mtime_order::older : mtime_order::same);
        EXPECT_EQ(mtime("file"), even_second);

        kernel.calls = 0;
        EXPECT_EQ(compare(file, even_second - 1), mtime_order::newer);
        EXPECT_EQ(compare(file, even_second + resolution - 1), mtime_order::same);
        EXPECT_EQ(compare(file, even_second + resolution), mtime_order::older);
        EXPECT_EQ(compare(file, even_second + 1, 0), mtime_order::older);
        EXPECT_EQ(kernel.calls, 0);
    }
}

TEST_F(FileTimes, OnlyACloseCallDependsOnTheProbe) {
    const struct {
        long destination, source;
        mtime_order order;
    } cases[] = {
        {even_second, even_second + 3 * second, mtime_order::older},
        {even_second, even_second - 1, mtime_order::newer},
        {even_second + 1, even_second + 2, mtime_order::older},
        {even_second + 100, even_second + 200, mtime_order::older},
        {even_second + 100, even_second + 199, mtime_order::unknown},
    };
    for (const auto& [destination, source, order] : cases) {
        const FileStatus file = on_new_device(1, destination);
        kernel.error_number = EPERM;
        EXPECT_EQ(compare(file, source), order) << source;
    }
}

}  // namespace
}  // namespace support
