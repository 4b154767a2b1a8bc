// Names, links, descriptors and listings.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "support/byte_io.h"
#include "support/directory_names.h"
#include "support/file_name.h"
#include "support/read_link.h"
#include "support/this_process.h"
#include "tests/support/scratch_folder.h"

namespace support {
namespace {

TEST(FileName, Splits) {
    const std::array<const char*, 4> cases[] = {
        {"a/b", "a", "b", "b"}, {"a//b/", "a", "b/", "b"},  {"a", ".", "a", "a"}, {"/a", "/", "a", "a"},
        {"/", "/", "", ""},     {"//x//", "/", "x//", "x"}, {"", ".", "", ""},    {"a/b/c", "a/b", "c", "c"},
    };
    for (const auto& [name, directory, component, base] : cases) {
        EXPECT_EQ(dir_part(name), directory) << name;
        EXPECT_EQ(final_component(name), component) << name;
        EXPECT_EQ(base_name(name), base) << name;
    }
}

TEST(FileName, JoinsWithOneSlash) {
    const std::array<const char*, 4> cases[] = {{"a", "b", "a/b", "b"}, {"dir//", "//x", "dir/x", "/x"},
                                                {"", "x", "x", "x"},    {"", "/x", "x", "x"},
                                                {"/", "x", "/x", "x"},  {"a", "", "a/", ""}};
    for (const auto& [directory, file, joined, tail] : cases) {
        std::size_t offset = 0;
        EXPECT_EQ(join_file_name_or_die(directory, file, &offset), joined);
        EXPECT_STREQ(joined + offset, tail);
    }
}

TEST(BlockSize, IsACommonMultipleWhereOneFits) {
    const std::array<std::size_t, 4> cases[] = {
        {6, 4, 12, 12}, {6, 4, 10, 6},          {0, 4, 10, 4},
        {6, 0, 5, 5},   {0, 0, SIZE_MAX, 8192}, {SIZE_MAX / 2, 3, SIZE_MAX, SIZE_MAX / 2}};
    for (const auto& [a, b, maximum, size] : cases) EXPECT_EQ(block_size_lcm(a, b, maximum), size);
}

using FileHelpers = InScratchFolder;

TEST_F(FileHelpers, ALinkOfAnyLengthIsReadWhole) {
    for (const std::size_t length : {1, 7, 8, 1023, 1024, 4000}) {
        const std::string target(length, 'x');
        const std::string name = std::to_string(length);
        std::filesystem::create_symlink(target, name);
        EXPECT_EQ(read_link_with_hint(name.c_str(), 0).get(), target);
        EXPECT_EQ(read_link_with_hint(name.c_str(), SIZE_MAX).get(), target);
        EXPECT_EQ(read_link_at_alloc(AT_FDCWD, name.c_str()).get(), target);
        std::array<char, 8> buffer;
        const LinkTarget read = read_link_into(AT_FDCWD, name.c_str(), buffer, {}, read_link_cwd);
        EXPECT_EQ(read.get(), target);
        EXPECT_EQ(read.get() == buffer.data(), length < buffer.size());
    }
    EXPECT_FALSE(read_link_with_hint(".", 0));
    EXPECT_EQ(errno, EINVAL);

    static std::size_t refused = 0;
    const link_allocator exhausted{.allocate = [](std::size_t) -> void* { return nullptr; },
                                   .die = [](std::size_t size) { refused = size; }};
    EXPECT_FALSE(read_link_into(AT_FDCWD, "7", {}, exhausted, read_link_cwd));
    EXPECT_EQ(errno, ENOMEM);
    EXPECT_EQ(refused, 8);
}

TEST_F(FileHelpers, AClosedStandardStreamStaysClosed) {
    const Descriptor input = dup_above_std(STDIN_FILENO);
    close(STDIN_FILENO);
    const Descriptor file = open_avoid_std_fds("file", O_WRONLY | O_CREAT, 0600);
    const DirectoryStream directory = opendir_avoid_std_fds(".");
    EXPECT_GT(file.get(), STDERR_FILENO);
    EXPECT_TRUE(directory && readdir(directory.get()));
    EXPECT_FALSE(file_status(STDIN_FILENO));
    dup2(input.get(), STDIN_FILENO);
}

TEST_F(FileHelpers, ADirectoryIsListedByNameOrDescriptor) {
    const std::multiset<std::string> names{"a", ".b", "..c"};
    for (const std::string& name : names) create(name.c_str());
    Descriptor here = open_avoid_std_fds(".", O_RDONLY);
    EXPECT_TRUE(same_inode(status_of(proc_fd_name(here.get(), "a").value().c_str()), status_of("a")));
    for (const DirectoryNames& listed : {read_dir_names("."), read_dir_fd_names(std::move(here))}) {
        EXPECT_EQ(std::multiset(listed.value().begin(), listed.value().end()), names);
    }
    EXPECT_FALSE(read_dir_names("a"));
    EXPECT_EQ(errno, ENOTDIR);
}

}  // namespace
}  // namespace support
