// Hands out scratch memory from the stack first and from the heap after that.
#include "bindings/core/scratch.h"

#include "pyapi/python.h"

#include <cstring>
#include <memory>
#include <utility>

namespace bindings {

// Each request is served from the fixed room inside the object while it fits, and otherwise from a
// heap block that is pushed onto a linked list. Single pieces are never given back: every pointer
// handed out stays valid until the object dies and its destructor walks the list.
void* Scratch::allocate(std::size_t size) {
    void* start = room_ + used_;
    std::size_t left = sizeof room_ - used_;
    // When the room is too small, std::align leaves start and left unchanged and used_ is not
    // touched, so a later, smaller request can still be served from the stack.
    if (!std::align(alignof(std::max_align_t), size, start, left)) return allocate_block(size);
    // After std::align, left has shrunk by the padding alone, so the size of the room minus left
    // is the offset of start. With 16-byte alignment, used_ at 5 and a size of 10, start moves to
    // offset 16, left becomes 1008 and used_ becomes 26.
    used_ = sizeof room_ - left + size;
    return std::memset(start, 0, size);
}

void* Scratch::allocate_block(std::size_t size) {
    auto* block = static_cast<Block*>(PyMem_Calloc(1, sizeof(Block) + size));
    if (!block) return PyErr_NoMemory();
    block->previous = std::exchange(last_block_, block);
    // The bytes begin right after the header. Because Block is aligned for any type, its size is a
    // multiple of that alignment, and stepping over it keeps the alignment of the block.
    return block + 1;
}

// The link to the previous block is read before the block that holds it is freed, so the list is
// released from newest to oldest without touching freed memory.
void Scratch::free_blocks() {
    while (last_block_) PyMem_Free(std::exchange(last_block_, last_block_->previous));
}

}  // namespace bindings
