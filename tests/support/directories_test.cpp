// The ways of making and entering directories that install does not take.
#include <gtest/gtest.h>

#include "support/make_directory.h"
#include "support/working_dir.h"
#include "tests/support/scratch_folder.h"

namespace support {
namespace {

using Directories = InScratchFolder;

TEST_F(Directories, AnExistingOneIsPreservedOnlyWhenAncestorsAreMadeToo) {
    const ancestor_mkdir_fn make_ancestor = [](auto, auto) { return ancestor_outcome::failed; };
    const auto make = [](const char* name, const ancestor_mkdir_fn& ancestors) {
        savewd_state state;
        return mkdir_with_ancestors(
            name, state, ancestors, [](auto) {}, {0755, ALLPERMS}, true);
    };
    mkdir("old", 0700);
    create("file");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(make("old", make_ancestor));
    EXPECT_FALSE(make("file", make_ancestor));
    EXPECT_FALSE(make("old", nullptr));
    EXPECT_FALSE(make("none/new", nullptr));
    EXPECT_TRUE(make("old/new", nullptr));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(mode_of("old"), 0700);
    EXPECT_EQ(mode_of("old/new"), 0755);
}

TEST_F(Directories, ANameOfAnyLengthIsEnteredAndLeftAgain) {
    std::filesystem::create_directories("a/b");
    const std::string here = std::filesystem::current_path();
    const FileStatus goal = status_of("a/b");
    std::string detour = "a//";
    while (detour.size() < 3 * PATH_MAX) detour += "b/..//";
    working_dir_record record;
    ASSERT_TRUE(record_working_dir(record));

    for (const std::string& start : {std::string{}, here + '/', '/' + here + '/', "//" + here + '/'}) {
        ASSERT_TRUE(chdir_long((start + detour + "b/").c_str())) << start;
        EXPECT_TRUE(same_inode(status_of("."), goal));
        ASSERT_TRUE(return_to_working_dir(record));
    }
    const std::pair<std::string, int> failures[] = {{detour + "none", ENOENT},
                                                    {std::string(NAME_MAX + 1, 'x'), ENAMETOOLONG},
                                                    {detour + std::string(PATH_MAX, 'x'), ENAMETOOLONG}};
    for (const auto& [name, cause] : failures) {
        EXPECT_FALSE(chdir_long(name.c_str()));
        EXPECT_EQ(errno, cause);
        EXPECT_EQ(std::filesystem::current_path(), here);
    }
}

}  // namespace
}  // namespace support
