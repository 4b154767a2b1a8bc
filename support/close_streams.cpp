#include "support/close_streams.h"

#include <error.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>

#include "support/program.h"
#include "support/quote.h"

namespace support {
namespace {

const char* input_file_name = nullptr;
const char* output_file_name = nullptr;
bool ignore_epipe = false;

void report(int error_number, const char* file_name, const char* message) {
    if (file_name) {
        error(0, error_number, "%s: %s", quote_with_colon(file_name), translate(message));
    } else {
        error(0, error_number, "%s", translate(message));
    }
}

// Hands what was read ahead back to a seekable file, for the next process that shares its position.
bool give_back_unread_input(std::FILE* stream) {
    const bool has_read_ahead = __freading(stream) && stream->_IO_read_ptr < stream->_IO_read_end;
    return !has_read_ahead || fseeko(stream, 0, SEEK_CUR) != 0 || std::fflush(stream) == 0;
}

}  // namespace

int close_stream_status(std::FILE* stream) {
    const bool output_pending = __fpending(stream) > 0;
    const bool failed_earlier = std::ferror(stream) != 0;
    give_back_unread_input(stream);
    if (std::fclose(stream) != 0) return failed_earlier || output_pending || errno != EBADF ? EOF : 0;
    if (!failed_earlier) return 0;
    errno = 0;
    return EOF;
}

const char* set_input_file_name(const char* name) {
    return input_file_name = name;
}

const char* set_output_file_name(const char* name) {
    return output_file_name = name;
}

bool set_ignore_epipe(bool ignore) {
    return ignore_epipe = ignore;
}

void close_output_streams() {
    if (close_stream_status(stdout) != 0 && !(ignore_epipe && errno == EPIPE)) {
        report(errno, output_file_name, "write error");
        _exit(failure_exit_code);
    }
    if (close_stream_status(stderr) != 0) _exit(failure_exit_code);
}

void close_input_then_output() {
    const bool given_back = give_back_unread_input(stdin);
    const bool failed = close_stream_status(stdin) != 0 || !given_back;
    if (failed) report(errno, input_file_name, "error closing file");
    close_output_streams();
    if (failed) _exit(failure_exit_code);
}

}  // namespace support
