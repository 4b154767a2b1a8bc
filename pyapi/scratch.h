// Zeroed memory for the length of one call into C.
#pragma once

#include "pyapi/failure.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>

namespace py {

// Lives on the caller's stack, and turns to the heap only when that room is used up.
class Scratch {
public:
    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // Needs no interpreter lock, which a daemon thread that is unwound at shutdown does not have.
    ~Scratch() {
        while (last_block_) PyMem_RawFree(std::exchange(last_block_, last_block_->previous));
    }

    // Null, with MemoryError, on failure. The size must fit a Py_ssize_t.
    char* allocate(std::size_t size, std::size_t alignment = alignof(std::max_align_t)) {
        void* start = room_ + used_;
        std::size_t left = sizeof room_ - used_;
        if (!std::align(alignment, size, start, left)) return allocate_block(size, alignment);
        used_ = sizeof room_ - left + size;
        return static_cast<char*>(std::memset(start, 0, size));
    }

private:
    // Stands at the start of each allocation from the heap.
    struct Block {
        Block* previous;
    };

    char* allocate_block(std::size_t size, std::size_t alignment) {
        std::size_t padded = size + alignment;
        auto* block = static_cast<Block*>(PyMem_RawCalloc(1, sizeof(Block) + padded));
        if (!block) return fail_for_memory();
        block->previous = std::exchange(last_block_, block);
        void* start = block + 1;
        return static_cast<char*>(std::align(alignment, size, start, padded));
    }

    alignas(std::max_align_t) std::byte room_[1024];
    std::size_t used_ = 0;
    Block* last_block_ = nullptr;
};

}  // namespace py
