// What the program's command line cannot bring about: other log settings, and a read that fails halfway.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <regex>

#include "socks-check/file.h"
#include "socks-check/log.h"
#include "socks-check/reader.h"
#include "socks-check/route.h"

namespace socks {
namespace {

std::string logged_by(auto action) {
    testing::internal::CaptureStderr();
    action();
    return testing::internal::GetCapturedStderr();
}

class Logging : public testing::Test {
    void TearDown() override { set_logging(0, "", false); }
};

TEST_F(Logging, ThresholdSelectsMessages) {
    const auto log_at = [](int threshold) {
        set_logging(threshold, "", false);
        return logged_by([] {
            write_log(LogLevel::error, "a\n");
            write_log(LogLevel::debug, "b\n");
        });
    };
    EXPECT_EQ(log_at(-5), "");
    EXPECT_EQ(log_at(1), "grelby-validateconf: a\n");
    EXPECT_EQ(log_at(2), "grelby-validateconf: a\ngrelby-validateconf: b\n");
}

TEST_F(Logging, AppendsStampedLinesToAFile) {
    const std::string pid = std::to_string(getpid());
    const std::string path = testing::TempDir() + "socks-log-" + pid;
    std::ofstream{path} << "old\n";
    set_logging(0, path, true);
    write_log(LogLevel::error, "new %d\n", 7);

    std::string content;
    std::getline(std::ifstream{path}, content, '\0');
    std::filesystem::remove(path);
    const std::regex expected{R"(old\n\d\d:\d\d:\d\d grelby-validateconf\()" + pid + R"(\): new 7\n)"};
    EXPECT_TRUE(std::regex_match(content, expected)) << content;
}

TEST_F(Logging, FallsBackToStandardErrorOnceAndKeepsErrno) {
    set_logging(0, "/", false);
    const std::string log = logged_by([] {
        errno = EPIPE;
        write_log(LogLevel::error, "a\n");
        EXPECT_EQ(errno, EPIPE);
        write_log(LogLevel::error, "b\n");
    });
    EXPECT_EQ(log, "grelby-validateconf: Could not open log file, /, Is a directory\n"
                   "grelby-validateconf: a\ngrelby-validateconf: b\n");
}

TEST(Reader, ReadErrorGivesNoConfigurationAndNoComplaintAboutTheTornLine) {
    std::string_view readable = "server = 10.0.0.1\nserver_po";
    cookie_io_functions_t functions{};
    functions.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
        const auto text = std::exchange(*static_cast<std::string_view*>(cookie), {});
        return text.empty() ? -1 : static_cast<ssize_t>(text.copy(buffer, size));
    };
    const File stream{fopencookie(&readable, "r", functions)};
    EXPECT_EQ(logged_by([&] { EXPECT_FALSE(read_config(stream.get())); }), "");
}

TEST(Reader, UnreadableFileMakesEveryNetworkLocal) {
    SocksConfig config;
    logged_by([&] { EXPECT_FALSE(load_config_file("/", config)); });
    EXPECT_FALSE(address_is_remote(config, *parse_address("203.0.113.9")));
}

TEST(Lookup, NamesNeedPermissionAndOnlyTheyAreAnnounced) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(lookup_host_address("10.1", Announce::yes, AllowLookup::no), htonl(0x0a000001));
    EXPECT_FALSE(lookup_host_address("localhost", Announce::yes, AllowLookup::no));
    EXPECT_EQ(lookup_host_address("localhost", Announce::yes, AllowLookup::yes), htonl(INADDR_LOOPBACK));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Connecting to 127.0.0.1...\n");
}

}  // namespace
}  // namespace socks
