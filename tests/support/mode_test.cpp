// Mode texts, in and out.
#include <gtest/gtest.h>

#include "support/mode_edits.h"
#include "support/mode_string.h"
#include "tests/support/scratch_folder.h"

namespace support {
namespace {

TEST(ModeSpec, AppliesUnderAUmask) {
    const struct {
        const char* text;
        mode_t before, as_file, as_directory, changed_in_directory;
    } cases[] = {
        {"644", 02755, 0644, 02644, 01777},   {"4644", 02755, 04644, 06644, 05777},
        {"00644", 02755, 0644, 0644, 07777},  {"=644", 02755, 0644, 0644, 07777},
        {"-111,+4", 0751, 0644, 0644, 0115},  {"u+x,g-w", 0664, 0744, 0744, 0120},
        {"a=rX", 0644, 0444, 0555, 01777},    {"u+x,o+X", 0600, 0701, 0701, 0101},
        {"+w", 0400, 0600, 0600, 0200},       {"=rw", 06777, 0644, 06644, 01777},
        {"g=u", 0750, 0770, 0770, 070},       {"o=g-x+t", 0750, 01754, 01754, 01007},
        {"ug+s,o+s", 0, 06000, 06000, 06000}, {"g-s,u=", 06777, 077, 04077, 02700},
        {"+r-X", 0, 0444, 0444, 0555},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.text);
        const auto edits = parse_mode_spec(expected.text).value();
        mode_t changed = 0;
        EXPECT_EQ(apply_mode_spec(S_IFREG | expected.before, false, 022, edits), expected.as_file);
        EXPECT_EQ(apply_mode_spec(expected.before, true, 022, edits, &changed), expected.as_directory);
        EXPECT_EQ(changed, expected.changed_in_directory);
    }
}

TEST(ModeSpec, RefusesMalformedTexts) {
    for (const char* text : {"", "8", "78", "10000", "40000000000", "7,u+x", "u", "x", "u=755", "u+z", "u+x,",
                             ",u+x", "g=ur", "=7777x", "=7+x", "+10000"}) {
        EXPECT_FALSE(parse_mode_spec(text)) << text;
    }
}

using ReferenceFile = InScratchFolder;

TEST_F(ReferenceFile, GivesAllTwelveBits) {
    create("file");
    chmod("file", 04640);
    EXPECT_EQ(apply_mode_spec(02777, true, 077, mode_from_reference_file("file").value()), 04640);
    EXPECT_FALSE(mode_from_reference_file("none"));
}

TEST(ModeString, ShowsTypeRightsAndSpecialBits) {
    const std::pair<mode_t, const char*> cases[] = {{S_IFREG | 04755, "-rwsr-xr-x "},
                                                    {S_IFDIR | 01777, "drwxrwxrwt "},
                                                    {S_IFIFO | 07642, "prwSr-S-wT "},
                                                    {02010, "?-----s--- "}};
    for (const auto& [mode, text] : cases) EXPECT_EQ(mode_to_string(mode), text);
}

}  // namespace
}  // namespace support
