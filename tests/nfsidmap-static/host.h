// A stand-in for the library that loads the plug-in. It can also make the C library misbehave.
#pragma once

#include <deque>
#include <map>
#include <string>

namespace idmap {

struct Host {
    std::map<std::string, std::string> static_section;
    std::string log;

    // If not 0, what sysconf suggests for a user's texts.
    long suggested_size = 0;

    // What the next calls of getpwnam_r fail with, and the size of the buffer that the last was given.
    std::deque<int> lookup_errors;
    std::size_t buffer_size = 0;
};

extern Host host;

}  // namespace idmap
