#include "tests/nfsidmap-static/host.h"

#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdarg>
#include <cstdio>

#include "nfsidmap-static/host_interface.h"

namespace idmap {

Host host;

namespace {

void record_in_log(const char* format, ...) {
    std::array<char, 256> line{};
    std::va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line.data(), line.size(), format, arguments);
    va_end(arguments);
    host.log += line.data();
}

}  // namespace
}  // namespace idmap

using idmap::host;

int idmap_verbosity = 0;
void (*idmap_log_func)(const char*, ...) = idmap::record_in_log;

const char* conf_get_str(const char* section, const char* key) {
    const auto entry = host.static_section.find(key);
    if (std::string_view{section} != "Static" || entry == host.static_section.end()) return nullptr;
    return entry->second.c_str();
}

#pragma GCC visibility push(default)
extern "C" {

// Another name of the C library's own sysconf.
long __sysconf(int name) noexcept;

// The sanitizer may call this before it is ready to check anything.
[[gnu::no_sanitize("address", "undefined")]] long sysconf(int name) noexcept {
    return name == _SC_GETPW_R_SIZE_MAX && host.suggested_size != 0 ? host.suggested_size : __sysconf(name);
}

int getpwnam_r(const char* name, passwd* resultbuf, char* buffer, std::size_t buflen, passwd** result) {
    host.buffer_size = buflen;
    if (!host.lookup_errors.empty()) {
        const int error = host.lookup_errors.front();
        host.lookup_errors.pop_front();
        *result = nullptr;
        return error;
    }
    std::fill_n(buffer, buflen, '\0');  // A block that is too small shows only if all of it is used.
    const auto real = reinterpret_cast<decltype(&getpwnam_r)>(dlsym(RTLD_NEXT, "getpwnam_r"));
    return real(name, resultbuf, buffer, buflen, result);
}

const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}
}
#pragma GCC visibility pop
