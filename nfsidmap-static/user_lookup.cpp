#include "nfsidmap-static/user_lookup.h"

#include <unistd.h>

#include <cerrno>
#include <span>
#include <utility>

#include "nfsidmap-static/host_interface.h"

namespace idmap {
namespace {

constexpr int verbosity_of_failures = 0;
constexpr int verbosity_of_mappings = 4;
constexpr std::size_t fallback_text_size = 16 * 1024;

std::size_t suggested_text_size() {
    const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    return size > 0 ? static_cast<std::size_t>(size) : fallback_text_size;
}

// Returns 0 or an errno.
int read_user(const char* name, passwd& record, std::span<char> text) {
    passwd* found = nullptr;
    int error = 0;
    do {
        error = getpwnam_r(name, &record, text.data(), text.size(), &found);
    } while (error == EINTR);
    if (error != 0) return error;
    return found ? 0 : ENOENT;
}

}  // namespace

UserLookup static_getpwnam(const char* principal) {
    const std::size_t text_size = suggested_text_size();
    User user{static_cast<passwd*>(std::malloc(sizeof(passwd) + text_size))};
    if (!user) return {nullptr, ENOMEM};

    const char* name = conf_get_str("Static", principal);
    if (!name) return {nullptr, ENOENT};
    if (idmap_verbosity >= verbosity_of_mappings) {
        idmap_log_func("static_getpwnam: name '%s' mapped to '%s'\n", principal, name);
    }

    const int error = read_user(name, *user, {reinterpret_cast<char*>(user.get() + 1), text_size});
    if (error == 0) return {std::move(user)};
    if (idmap_verbosity >= verbosity_of_failures) {
        idmap_log_func("static_getpwnam: name '%s' not found\n", name);
    }
    return {nullptr, error};
}

}  // namespace idmap
