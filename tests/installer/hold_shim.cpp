// Preloaded into install by the tests. It stands in for a file system that cannot rename without
// replacing (HOLD_SHIM_NO_NOREPLACE), and holds the program just before the first call that would move a
// file (HOLD_SHIM_GATE, a folder): it makes "held" there and waits until the test makes "go".
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

template <class Function>
Function* next_definition(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

void hold_once() {
    static bool held = false;
    const char* const gate = std::getenv("HOLD_SHIM_GATE");
    if (held || !gate) return;
    held = true;
    const int saved = errno;
    const std::string folder = gate;
    close(open((folder + "/held").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    while (access((folder + "/go").c_str(), F_OK) != 0) usleep(10'000);
    errno = saved;
}

}  // namespace

// NOLINTBEGIN(readability-inconsistent-declaration-parameter-name): the C library's names are reserved.
extern "C" {

[[gnu::visibility("default")]] int renameat2(int from_folder, const char* from, int to_folder, const char* to,
                                             unsigned int flags) {
    if ((flags & RENAME_NOREPLACE) && std::getenv("HOLD_SHIM_NO_NOREPLACE")) {
        errno = EINVAL;
        return -1;
    }
    hold_once();
    return next_definition<decltype(renameat2)>("renameat2")(from_folder, from, to_folder, to, flags);
}

[[gnu::visibility("default")]] int renameat(int from_folder, const char* from, int to_folder,
                                            const char* to) {
    hold_once();
    return next_definition<decltype(renameat)>("renameat")(from_folder, from, to_folder, to);
}

[[gnu::visibility("default")]] int rename(const char* from, const char* to) {
    hold_once();
    return next_definition<decltype(rename)>("rename")(from, to);
}

[[gnu::visibility("default")]] int linkat(int from_folder, const char* from, int to_folder, const char* to,
                                          int flags) {
    hold_once();
    return next_definition<decltype(linkat)>("linkat")(from_folder, from, to_folder, to, flags);
}
}
// NOLINTEND(readability-inconsistent-declaration-parameter-name)
