// The owner of a C stream.
#pragma once

#include <cstdio>
#include <memory>

namespace socks {

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

using File = std::unique_ptr<std::FILE, CloseFile>;

}  // namespace socks
