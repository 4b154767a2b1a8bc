// The program's name, its version text and the closing of its streams.
#include "support/program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "support/close_streams.h"
#include "support/version_text.h"

namespace support {
namespace {

using testing::ExitedWithCode;

// The name loses its directory and its "lt-" only when the directory ends in "/.libs/", so
// "/tmp/x/.libs/lt-install" becomes "install" while ".libs/install", with no slash before the dot,
// stays whole.
TEST(ProgramName, LosesOnlyALibtoolWrapper) {
    char* const own_name = program_invocation_name;
    char* const own_short_name = program_invocation_short_name;
    const std::pair<std::string, const char*> cases[] = {
        {"/tmp/x/.libs/lt-install", "install"},
        {"/.libs/install", "install"},
        {".libs/install", ".libs/install"},
        {"/tmp/x/lt-install", "/tmp/x/lt-install"},
        {"install", "install"},
    };
    // Binding by value copies each pair, so argv0.data() is writable although the table is const.
    for (auto [argv0, name] : cases) {
        init_program_name(argv0.data());
        EXPECT_STREQ(current_program_name, name);
        EXPECT_STREQ(program_invocation_name, name);
    }
    // The copies made in the loop are gone by now, so both process-wide pointers go back to
    // strings that outlive the test.
    init_program_name(own_name);
    program_invocation_short_name = own_short_name;
}

std::string version_text(const char* command, auto... authors) {
    testing::internal::CaptureStdout();
    print_version_text(stdout, command, "kit", "1.2", authors...);
    return testing::internal::GetCapturedStdout();
}

// Nine names are written out in full, but eleven are cut to the first nine and "and others". A
// null command leaves the package name to open the text.
TEST(VersionText, NamesUpToNineAuthors) {
    EXPECT_TRUE(version_text("cmd", "A").starts_with("cmd (kit) 1.2\nPackaged by Varnoth (8.21 (p1.0))\n"));
    EXPECT_TRUE(version_text(nullptr, "A").starts_with("kit 1.2\n"));
    EXPECT_TRUE(version_text("cmd", "A", "B").ends_with("\nWritten by A and B.\n"));
    EXPECT_TRUE(
        version_text("cmd", "A", "B", "C", "D", "E", "F", "G", "H", "I").ends_with("G,\nH, and I.\n"));
    EXPECT_TRUE(version_text("cmd", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K")
                    .ends_with("\nWritten by A, B, C,\nD, E, F, G,\nH, I, and others.\n"));
}

// Ends the process as a program does that has written `text` to the descriptor, or with -1 to none.
[[noreturn]] void finish_writing(int descriptor, const char* text) {
    // Passing -1 makes dup2 fail, which leaves the child with no standard output at all. Passing
    // STDOUT_FILENO changes nothing.
    if (dup2(descriptor, STDOUT_FILENO) < 0) close(STDOUT_FILENO);
    std::fputs(text, stdout);
    // A short text without a newline can wait in the stdio buffer, so a failed write may first
    // show here.
    close_input_then_output();
    // Status 0 is reached only if the closing call returns, so a 1 seen by the tests comes from
    // that call.
    _exit(0);
}

int pipe_without_reader() {
    int ends[2];
    if (pipe(ends) != 0) std::abort();
    close(ends[0]);
    // With the signal ignored, writing to the readerless pipe fails with EPIPE instead of killing
    // the process.
    std::signal(SIGPIPE, SIG_IGN);
    return ends[1];
}

// Each statement runs in a child process, so closed descriptors, the output file name and the
// ignored signal don't carry over to the next case. The pattern "^$" demands that nothing be
// printed to standard error.
TEST(CloseStreamsDeathTest, LostOutputIsAFailure) {
    EXPECT_EXIT(finish_writing(-1, ""), ExitedWithCode(0), "^$");
    EXPECT_EXIT(finish_writing(-1, "x"), ExitedWithCode(1), ": write error: Bad file descriptor\n");
    EXPECT_EXIT((set_output_file_name("log"), finish_writing(pipe_without_reader(), "x")), ExitedWithCode(1),
                ": log: write error: Broken pipe\n");
    EXPECT_EXIT((set_ignore_epipe(true), finish_writing(pipe_without_reader(), "x")), ExitedWithCode(0),
                "^$");
}

[[noreturn]] void finish_after_reading_a_byte(int descriptor) {
    dup2(descriptor, STDIN_FILENO);
    std::getchar();
    finish_writing(STDOUT_FILENO, "");
}

// Reading one byte lets stdio buffer all three, moving the offset to 3, and closing has to seek
// back to 1. The parent can see this because dup2 and the child process share one open file
// description, and pwrite leaves its offset at 0.
TEST(CloseStreamsDeathTest, InputIsLeftWhereTheProgramStopped) {
    std::FILE* file = std::tmpfile();
    ASSERT_EQ(pwrite(fileno(file), "abc", 3, 0), 3);
    EXPECT_EXIT(finish_after_reading_a_byte(fileno(file)), ExitedWithCode(0), "^$");
    EXPECT_EQ(lseek(fileno(file), 0, SEEK_CUR), 1);
    std::fclose(file);

    // The write end of a pipe can't be read, so getchar fails and closing the input must report
    // it.
    EXPECT_EXIT(finish_after_reading_a_byte(pipe_without_reader()), ExitedWithCode(1),
                ": error closing file\n");
}

}  // namespace
}  // namespace support
