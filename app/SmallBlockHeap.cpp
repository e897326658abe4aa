/*
 * Allocation takes the block of its size class freed last, else the next unused one of the class's
 * newest chunk, else commits another chunk. Freeing finds the class through the chunk the address
 * lies in and puts the block on that class's list. One lock guards the lists and the chunk
 * records, while Owns reads only the atomic base and takes no lock. Free checks nothing, so Owns
 * must have said yes first.
 */
#include "SmallBlockHeap.h"

#include <cstdint>

SmallBlockHeap::~SmallBlockHeap() {
    if (std::byte* base = m_base.load(std::memory_order_acquire)) {
        VirtualFree(base, 0, MEM_RELEASE);
    }
}

void* SmallBlockHeap::Allocate(std::size_t size) {
    if (size > kLargestBlock) {
        return nullptr;
    }
    // Sizes 1 to 8 give class 0, 9 gives 1 and 256 gives 31; zero is set apart because size - 1
    // would wrap.
    const std::size_t sizeClass = size == 0 ? 0 : (size - 1) / kGranule;
    AcquireSRWLockExclusive(&m_lock);
    SizeClass& blocks = m_classes[sizeClass];
    void* block = nullptr;
    if (blocks.freed != nullptr) {
        block = blocks.freed;
        blocks.freed = blocks.freed->next;
    } else if (blocks.unused != blocks.unusedEnd || AddChunk(sizeClass)) {
        block = blocks.unused;
        blocks.unused += (sizeClass + 1) * kGranule;
    }
    ReleaseSRWLockExclusive(&m_lock);
    return block;
}

bool SmallBlockHeap::Owns(const void* block) const {
    const std::byte* base = m_base.load(std::memory_order_acquire);
    if (base == nullptr) {
        return false;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    const auto start = reinterpret_cast<std::uintptr_t>(base);
    return address >= start && address - start < m_chunkCount * kChunkBytes;
}

void SmallBlockHeap::Free(void* block) {
    const std::byte* base = m_base.load(std::memory_order_relaxed);
    const auto chunk = static_cast<std::size_t>(static_cast<std::byte*>(block) - base) / kChunkBytes;
    AcquireSRWLockExclusive(&m_lock);
    FreeBlock*& freed = m_classes[m_chunkClass[chunk]].freed;
    // The link lies in the freed block itself, overwriting its first bytes.
    freed = new (block) FreeBlock{freed};
    ReleaseSRWLockExclusive(&m_lock);
}

bool SmallBlockHeap::ReserveRange() {
    if (m_reserveFailed) {
        return false;
    }
    void* base = VirtualAlloc(nullptr, m_chunkCount * kChunkBytes, MEM_RESERVE, PAGE_NOACCESS);
    // Remembered, so that later allocations do not try the reservation again.
    m_reserveFailed = base == nullptr;
    m_base.store(static_cast<std::byte*>(base), std::memory_order_release);
    return base != nullptr;
}

bool SmallBlockHeap::AddChunk(std::size_t sizeClass) {
    if (m_base.load(std::memory_order_relaxed) == nullptr && !ReserveRange()) {
        return false;
    }
    if (m_chunksUsed == m_chunkCount) {
        return false;
    }
    std::byte* chunk = m_base.load(std::memory_order_relaxed) + m_chunksUsed * kChunkBytes;
    if (VirtualAlloc(chunk, kChunkBytes, MEM_COMMIT, PAGE_READWRITE) == nullptr) {
        return false;
    }
    // Recorded only after the commit, so a failed one leaves the same chunk for the next attempt.
    m_chunkClass[m_chunksUsed] = static_cast<std::uint8_t>(sizeClass);
    ++m_chunksUsed;
    const std::size_t blockBytes = (sizeClass + 1) * kGranule;
    SizeClass& blocks = m_classes[sizeClass];
    blocks.unused = chunk;
    // Whole blocks only, as Allocate tests for equality with the end: 24-byte blocks fill 2730 *
    // 24 = 65520 bytes, leaving 16 unused.
    blocks.unusedEnd = chunk + kChunkBytes / blockBytes * blockBytes;
    return true;
}
