#include "support/this_process.h"

#include "support/descriptor_numbers.h"

namespace support {
namespace {

std::string name_below(int descriptor, std::string_view name) {
    return ("/proc/self/fd/" + std::to_string(descriptor) + '/').append(name);
}

bool proc_fd_names_work() {
    const Descriptor directory{open("/proc/self/fd", directory_open_flags)};
    return directory && access(name_below(directory.get(), "../fd").c_str(), F_OK) == 0;
}

}  // namespace

bool euid_is_root() {
    static const bool is_root = geteuid() == 0;
    return is_root;
}

std::optional<std::string> proc_fd_name(int descriptor, std::string_view name) {
    if (name.empty()) return "";
    static const bool proc_fd_state = proc_fd_names_work();
    if (!proc_fd_state) return std::nullopt;
    return name_below(descriptor, name);
}

}  // namespace support
