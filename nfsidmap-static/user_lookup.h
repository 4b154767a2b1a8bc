// Finds the local user to whom the host's configuration maps a principal.
#pragma once

#include <pwd.h>

#include <cstdlib>
#include <memory>

namespace idmap {

struct Free {
    void operator()(void* block) const { std::free(block); }
};

// One block: the record, and behind it the texts to which it points.
using User = std::unique_ptr<passwd, Free>;

// Either a user, or a positive errno.
struct UserLookup {
    User user;
    int error = 0;
};

UserLookup static_getpwnam(const char* principal);

}  // namespace idmap
