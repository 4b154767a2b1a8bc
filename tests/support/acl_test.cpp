// Access control lists on a real file system.
#include "support/acl.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "support/descriptor.h"

#include "tests/support/scratch_folder.h"

// The linker sends the calls that set a list through these, so that a test can make them fail.
int acl_set_error = 0;

extern "C" {
decltype(acl_set_fd) __real_acl_set_fd;
decltype(acl_set_file) __real_acl_set_file;

int __wrap_acl_set_fd(int descriptor, acl_t acl) {
    errno = acl_set_error;
    return errno != 0 ? -1 : __real_acl_set_fd(descriptor, acl);
}

int __wrap_acl_set_file(const char* name, acl_type_t type, acl_t acl) {
    errno = acl_set_error;
    return errno != 0 ? -1 : __real_acl_set_file(name, type, acl);
}
}

namespace support {
namespace {

constexpr const char* extended = "u::rwx,u:12:r--,g::r-x,m::r-x,o::---";

class AccessLists : public InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        mkdir("source", 0700);
        acl_t acl = acl_from_text(extended);
        for (const acl_type_t type : {ACL_TYPE_ACCESS, ACL_TYPE_DEFAULT}) {
            EXPECT_EQ(acl_set_file("source", type, acl), 0);
        }
        acl_free(acl);
    }

    static std::string list_of(const char* name, acl_type_t type) {
        acl_t acl = acl_get_file(name, type);
        char* const text = acl_to_any_text(acl, nullptr, ',', TEXT_ABBREVIATE | TEXT_NUMERIC_IDS);
        std::string copy = text;
        acl_free(text);
        acl_free(acl);
        return copy;
    }
};

TEST_F(AccessLists, AreTransferredWithTheSpecialBits) {
    mkdir("copy", 0700);
    EXPECT_EQ(transfer_acl("source", -1, "copy", -1, S_IFDIR | 01750), acl_transfer::done);
    EXPECT_EQ(list_of("copy", ACL_TYPE_ACCESS), extended);
    EXPECT_EQ(list_of("copy", ACL_TYPE_DEFAULT), extended);
    EXPECT_EQ(mode_of("copy"), 01750);
}

TEST_F(AccessLists, GiveWayToAMode) {
    EXPECT_EQ(file_acl_status("source", status_of("source")), true);
    EXPECT_TRUE(apply_mode_acl("source", -1, S_IFDIR | 01711));
    EXPECT_EQ(file_acl_status("source", status_of("source")), false);
    EXPECT_EQ(mode_of("source"), 01711);
}

TEST_F(AccessLists, FallBackToAModeOnlyWhereTheyAreNotSupported) {
    const struct {
        int error_number;
        bool applied;
    } cases[] = {{EOPNOTSUPP, true}, {ENOSYS, true}, {EIO, false}, {EPERM, false}, {ENOSPC, false}};
    create("file");
    const Descriptor descriptor{open("file", O_RDONLY)};
    for (const auto [error_number, applied] : cases) {
        for (const int through : {-1, descriptor.get()}) {
            SCOPED_TRACE(testing::Message() << strerror(error_number) << ", descriptor " << through);
            chmod("file", 0644);
            acl_set_error = error_number;
            const bool succeeded = apply_mode_acl("file", through, 0600);
            const int error_after = errno;
            acl_set_error = 0;
            EXPECT_EQ(succeeded, applied);
            if (!applied) {
                EXPECT_EQ(error_after, error_number);
            }
            EXPECT_EQ(mode_of("file"), applied ? 0600 : 0644);
        }
    }
}

TEST_F(AccessLists, ALossIsReportedForTheSideThatCausedIt) {
    int pipe_ends[2];  // A pipe has a mode, but no list.
    ASSERT_EQ(pipe(pipe_ends), 0);
    create("plain");
    testing::internal::CaptureStderr();
    EXPECT_EQ(transfer_acl_report("plain", -1, "pipe", pipe_ends[0], 0640), acl_transfer::done);
    EXPECT_EQ(transfer_acl_report("pipe", pipe_ends[0], "plain", -1, 0604), acl_transfer::done);
    EXPECT_EQ(transfer_acl_report("source", -1, "pipe", pipe_ends[0], 0750), acl_transfer::cannot_set);
    EXPECT_EQ(transfer_acl_report("none", -1, "plain", -1, 0600), acl_transfer::cannot_read);
    EXPECT_PRED_FORMAT2(testing::IsSubstring, "preserving permissions for 'pipe': Operation not supported\n",
                        testing::internal::GetCapturedStderr());
    EXPECT_EQ(file_status(pipe_ends[0])->st_mode & ALLPERMS, 0750);
    EXPECT_EQ(mode_of("plain"), 0604);
    for (const int end : pipe_ends) close(end);
}

}  // namespace
}  // namespace support
