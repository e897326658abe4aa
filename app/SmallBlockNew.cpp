// The program's operator new and delete: blocks up to SmallBlockHeap::kLargestBlock bytes come from
// a SmallBlockHeap, larger ones from the C runtime's heap, as before.
#include "SmallBlockHeap.h"

#include <cstdlib>
#include <new>

namespace {

// Never destroyed: blocks are freed by static destructors up to the process's end.
union ProgramBlocks {
    // Address space only: a chunk is committed when it is first needed.
    constexpr ProgramBlocks() : heap(SmallBlockHeap::kLargestReserve) {}
    ~ProgramBlocks() {}
    SmallBlockHeap heap;
};
constinit ProgramBlocks blocks;

void* Allocate(std::size_t size) {
    if (void* block = blocks.heap.Allocate(size)) {
        return block;
    }
    for (;;) {
        if (void* block = std::malloc(size == 0 ? 1 : size)) {
            return block;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

void Free(void* block) {
    if (blocks.heap.Owns(block)) {
        blocks.heap.Free(block);
    } else {
        std::free(block);
    }
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}

void* operator new[](std::size_t size) {
    return Allocate(size);
}

void operator delete(void* block) noexcept {
    Free(block);
}

void operator delete[](void* block) noexcept {
    Free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    Free(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    Free(block);
}
