// The memory behind the pointer arguments that one call was given as lists, tuples or strings.
#pragma once

#include <cstddef>

namespace bindings {

// Lives on the wrapper's stack and turns to the heap only when that room is used up. Needs the
// interpreter lock.
class Scratch {
public:
    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
        if (last_block_) free_blocks();
    }

    // Zeroed bytes, aligned for any type. Null with MemoryError if there are none.
    void* allocate(std::size_t size);

private:
    // Stands right before the bytes of a heap allocation.
    struct alignas(std::max_align_t) Block {
        Block* previous;
    };

    void* allocate_block(std::size_t size);
    void free_blocks();

    alignas(std::max_align_t) std::byte room_[1024];
    std::size_t used_ = 0;
    Block* last_block_ = nullptr;
};

}  // namespace bindings
