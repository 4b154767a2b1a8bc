// The process's limit of descriptors, shared between inputs and what the run keeps open for long.
#include "converter/descriptor_room.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>

namespace OpenSP {
namespace {

// More open inputs than this save nothing worth their descriptors.
constexpr size_t mostKept = 64;
// At most what the run opens at once besides: a walk of folders, a file being staged or committed and its
// copy, the library's file of messages.
constexpr size_t working = 4;

size_t limitOfProcess() {
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    return static_cast<size_t>(limit.rlim_cur);
}

// The standard streams, the file of messages and whatever the process was given.
size_t openAtStart() {
    std::error_code error;
    const std::filesystem::directory_iterator listing{"/proc/self/fd", error};
    // The listing's own descriptor is among them.
    if (!error) return static_cast<size_t>(std::distance(listing, {})) - 1;
    return 3;
}

}  // namespace

DescriptorRoom& DescriptorRoom::ofProcess() {
    static DescriptorRoom room;
    return room;
}

DescriptorRoom::DescriptorRoom() {
    const size_t limit = limitOfProcess();
    const size_t taken = openAtStart() + working;
    capacity_ = std::max(limit > taken ? limit - taken : 0, size_t{1});
}

DescriptorRoom::Position DescriptorRoom::opened(SetAside& input) {
    const Position position = open_.insert(open_.begin(), &input);
    fit();
    return position;
}

bool DescriptorRoom::hold() {
    if (held_ + 1 >= capacity_) return false;
    ++held_;
    fit();
    return true;
}

bool DescriptorRoom::makeRoom() {
    if (open_.empty()) return false;
    open_.back()->putAside();
    return true;
}

// The newest input always stays.
void DescriptorRoom::fit() {
    while (open_.size() > 1 && (open_.size() > mostKept || open_.size() + held_ > capacity_)) {
        open_.back()->putAside();
    }
}

}  // namespace OpenSP
