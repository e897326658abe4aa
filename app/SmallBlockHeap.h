#pragma once

// Small blocks without a header of their own. The system heap puts 16 bytes before each block,
// rounds it up to 16 and gives none less than 48, so a long list's records and texts, a few tens
// of bytes each, cost nearly twice their size there. Here a block of up to kLargestBlock bytes
// takes its size rounded up to a multiple of kGranule: each chunk of the reserved range holds blocks
// of one size only, one after another from the chunk's start, and the chunk tells a freed block's
// size.
//
// Alignment: a block of a multiple of 16 bytes starts on a multiple of 16, any other on a multiple
// of 8. No object needs more: an object's size is a multiple of its alignment, so what does not
// fill a multiple of 16 bytes never needs 16.
//
// The range is reserved at the first allocation and committed a chunk at a time; freed blocks are
// kept for the next allocation of their size and never handed back. Safe for any thread.

#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

class SmallBlockHeap {
public:
    static constexpr std::size_t kGranule = 8;
    static constexpr std::size_t kLargestBlock = 256;
    static constexpr std::size_t kChunkBytes = 64 * 1024;
    static constexpr std::size_t kLargestReserve = 256 * 1024 * 1024;

    // reserveBytes: the address range the blocks come from, at most kLargestReserve.
    constexpr explicit SmallBlockHeap(std::size_t reserveBytes)
        : m_chunkCount(std::min(reserveBytes, kLargestReserve) / kChunkBytes) {}
    SmallBlockHeap(const SmallBlockHeap&) = delete;
    SmallBlockHeap& operator=(const SmallBlockHeap&) = delete;
    ~SmallBlockHeap();

    // A block of at least size bytes, aligned as above; nullptr when the size is above
    // kLargestBlock or the range is used up, so that the caller takes it from the system heap.
    void* Allocate(std::size_t size);
    // Whether the block came from Allocate.
    bool Owns(const void* block) const;
    // A block that Owns.
    void Free(void* block);

private:
    static constexpr std::size_t kSizeClasses = kLargestBlock / kGranule;
    struct FreeBlock {
        FreeBlock* next;
    };
    struct SizeClass {
        FreeBlock* freed = nullptr;
        // Never used yet: the rest of the class's newest chunk.
        std::byte* unused = nullptr;
        std::byte* unusedEnd = nullptr;
    };

    bool ReserveRange();
    // A fresh chunk for the class; false when the range is used up.
    bool AddChunk(std::size_t sizeClass);

    const std::size_t m_chunkCount;
    std::atomic<std::byte*> m_base{nullptr};
    bool m_reserveFailed = false;
    std::size_t m_chunksUsed = 0;
    SRWLOCK m_lock = SRWLOCK_INIT;
    std::array<SizeClass, kSizeClasses> m_classes{};
    // The size class of each chunk in use.
    std::array<std::uint8_t, kLargestReserve / kChunkBytes> m_chunkClass{};
};
