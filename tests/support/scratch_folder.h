// A fixture whose tests run in an empty working directory of their own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/file_status.h"

namespace support {

class InScratchFolder : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's inside folder_ itself, so the later uses see the real name.
        ASSERT_TRUE(mkdtemp(folder_.data()));
        std::filesystem::current_path(folder_);
    }

    void TearDown() override {
        // Leaving comes first, so that the process isn't standing in a folder being deleted.
        // previous_ was recorded at construction, before SetUp moved away.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    // The temporary stream closes as the statement ends, so the text is written out before create
    // returns.
    static void create(const char* name, const char* text = "") { std::ofstream{name} << text; }
    static FileStatus status_of(const char* name) { return entry_status(name).value(); }
    static mode_t mode_of(const char* name) { return status_of(name).st_mode & ALLPERMS; }

private:
    std::filesystem::path previous_ = std::filesystem::current_path();
    std::string folder_ = testing::TempDir() + "support-XXXXXX";
};

}  // namespace support
