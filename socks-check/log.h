// The log that receives complaints about the command line and the configuration file.
#pragma once

#include <string_view>

namespace socks {

enum class LogLevel { error = 0, debug = 2 };

// Messages above `threshold` are dropped, so a negative one silences the log. Without a file name the log
// is standard error. Until this is called, errors go to standard error without time stamps.
void set_logging(int threshold, std::string_view file_name, bool time_stamps);

// Writes the message behind the program's name. Leaves errno as it was.
[[gnu::format(printf, 2, 3)]] void write_log(LogLevel level, const char* format, ...);

}  // namespace socks
