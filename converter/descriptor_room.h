// How the run shares the descriptors that the process may open. Inputs can be closed and opened again
// where they were left, so they give way to everything else.
#pragma once

#include <cerrno>
#include <cstddef>
#include <list>

#include "converter/descriptor.h"

namespace OpenSP {

// An open input that can close its descriptor for a while.
class SetAside {
public:
    virtual void putAside() = 0;

protected:
    ~SetAside() = default;
};

// One for the process, since the limit is the process's.
class DescriptorRoom {
public:
    using Position = std::list<SetAside*>::iterator;

    static DescriptorRoom& ofProcess();

    // Of an input that has just been opened; the one read least recently is set aside if the room is full.
    Position opened(SetAside& input);
    void used(Position position) { open_.splice(open_.begin(), open_, position); }
    void closed(Position position) { open_.erase(position); }

    // For a descriptor that is kept for long and cannot be set aside. False when that would leave no room
    // for an input.
    bool hold();
    void letGo() { --held_; }

    // Sets the input read least recently aside; false when none is open.
    bool makeRoom();

private:
    DescriptorRoom();
    void fit();

    // For inputs and held descriptors together: what the process may open, less what the run needs meanwhile
    // for its messages, outputs and the folders that it walks. Inputs alone also keep to `mostKept`.
    size_t capacity_;
    size_t held_ = 0;
    std::list<SetAside*> open_;  // Most recently read first.
};

// Runs `open`, which gives a descriptor or -1 with errno set; while it fails for want of descriptors, in
// this process or in the system, sets an input aside and tries again.
template <typename Open>
Descriptor openMakingRoom(Open&& open) {
    for (;;) {
        const int descriptor = open();
        if (descriptor >= 0) return Descriptor{descriptor};
        const int error = errno;
        if ((error != EMFILE && error != ENFILE) || !DescriptorRoom::ofProcess().makeRoom()) {
            errno = error;
            return Descriptor{};
        }
    }
}

}  // namespace OpenSP
