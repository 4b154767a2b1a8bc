// A scope that leaves errno as it found it.
#pragma once

#include <cerrno>

namespace support {

class SavedErrno {
public:
    SavedErrno() = default;
    SavedErrno(const SavedErrno&) = delete;
    SavedErrno& operator=(const SavedErrno&) = delete;
    ~SavedErrno() { errno = value_; }

private:
    int value_ = errno;
};

}  // namespace support
