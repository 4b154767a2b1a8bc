#include "socks-check/log.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <string>

#include "socks-check/file.h"

namespace socks {
namespace {

constexpr const char* program_name = "grelby-validateconf";
constexpr std::size_t max_file_name_size = 255;

class Log {
public:
    Log() = default;
    Log(int threshold, std::string_view file_name, bool time_stamps)
        : threshold_{threshold},
          file_name_{file_name.substr(0, max_file_name_size)},
          time_stamps_{time_stamps} {}

    void write(LogLevel level, const char* format, std::va_list arguments) {
        if (static_cast<int>(level) > threshold_) return;
        if (!file_ && !file_name_.empty()) open_file();
        write_prefix();
        std::vfprintf(stream(), format, arguments);
        std::fflush(stream());
    }

private:
    std::FILE* stream() const { return file_ ? file_.get() : stderr; }

    // A file that cannot be opened is given up for standard error.
    void open_file() {
        file_.reset(std::fopen(file_name_.c_str(), "ae"));
        if (file_) return;
        const char* reason = std::strerror(errno);
        write_prefix();
        std::fprintf(stream(), "Could not open log file, %s, %s\n", file_name_.c_str(), reason);
        file_name_.clear();
    }

    void write_prefix() const {
        if (!time_stamps_) {
            std::fprintf(stream(), "%s: ", program_name);
            return;
        }
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::fprintf(stream(), "%02d:%02d:%02d %s(%d): ", local.tm_hour, local.tm_min, local.tm_sec,
                     program_name, getpid());
    }

    int threshold_ = static_cast<int>(LogLevel::error);
    std::string file_name_;
    bool time_stamps_ = false;
    File file_;
};

Log current_log;

}  // namespace

void set_logging(int threshold, std::string_view file_name, bool time_stamps) {
    current_log = Log{threshold, file_name, time_stamps};
}

void write_log(LogLevel level, const char* format, ...) {
    const int callers_errno = errno;
    std::va_list arguments;
    va_start(arguments, format);
    current_log.write(level, format, arguments);
    va_end(arguments);
    errno = callers_errno;
}

}  // namespace socks
