// The program's small blocks: sizes, alignment, reuse, the end of the range and several threads.
#include "SmallBlockHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

// Small enough for a test to use the range up chunk by chunk, which the largest reserve would make
// slow.
constexpr std::size_t kFourChunks = 4 * SmallBlockHeap::kChunkBytes;

std::uintptr_t Address(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block);
}

// What the block holds after Fill(block, size, seed), byte by byte.
void Fill(void* block, std::size_t size, unsigned seed) {
    auto* bytes = static_cast<unsigned char*>(block);
    for (std::size_t i = 0; i < size; ++i) {
        // The sum is cut to its low eight bits, so seed 1 writes 31, 32, 33 and on. As 31 is odd,
        // two seeds give the same bytes only when they differ by a multiple of 256. A size of 0
        // writes nothing.
        bytes[i] = static_cast<unsigned char>(seed * 31 + i);
    }
}

// Must compute the same bytes as Fill; a size of 0 holds whatever the seed.
bool Holds(const void* block, std::size_t size, unsigned seed) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != static_cast<unsigned char>(seed * 31 + i)) {
            return false;
        }
    }
    return true;
}

TEST(SmallBlockHeap, EverySizeUpToTheLargestGetsAnAlignedBlockOfItsOwnThatNothingElseWritesInto) {
    auto heap = std::make_unique<SmallBlockHeap>(SmallBlockHeap::kLargestReserve);
    struct Held {
        void* block;
        std::size_t size;
    };
    std::vector<Held> held;
    // Three of each size, so that neighbours of one size class sit side by side.
    for (std::size_t size = 0; size <= SmallBlockHeap::kLargestBlock; ++size) {
        for (int copy = 0; copy < 3; ++copy) {
            void* block = heap->Allocate(size);
            ASSERT_NE(block, nullptr) << size;
            EXPECT_TRUE(heap->Owns(block)) << size;
            // Sizes round up to a multiple of 8, and 0 counts as 8. So 17 becomes 24, which asks
            // for 8-byte alignment only, while 25 becomes 32 and asks for 16.
            const std::size_t rounded = size == 0 ? 8 : (size + 7) / 8 * 8;
            const std::uintptr_t alignment = rounded % 16 == 0 ? 16 : 8;
            EXPECT_EQ(Address(block) % alignment, 0U) << size;
            // The seed is the block's index in held, taken before the push, so the loop below can
            // work it out again from i.
            Fill(block, size, static_cast<unsigned>(held.size()));
            held.push_back({block, size});
        }
    }
    // Checked only once all blocks are filled, so that a later block's bytes spilling into an
    // earlier one are seen.
    for (std::size_t i = 0; i < held.size(); ++i) {
        EXPECT_TRUE(Holds(held[i].block, held[i].size, static_cast<unsigned>(i))) << held[i].size;
    }
    for (const Held& block : held) {
        heap->Free(block.block);
    }
}

TEST(SmallBlockHeap, LargerSizesAreLeftToTheSystemHeap) {
    auto heap = std::make_unique<SmallBlockHeap>(SmallBlockHeap::kLargestReserve);
    // The first size is the nearest one past the limit; a refusal shows as a null pointer.
    for (const std::size_t size :
         {SmallBlockHeap::kLargestBlock + 1, std::size_t{4096}, std::size_t{1} << 20}) {
        EXPECT_EQ(heap->Allocate(size), nullptr) << size;
    }
}

TEST(SmallBlockHeap, AFreedBlockIsTheNextOfItsSizeClassAndOfNoOther) {
    auto heap = std::make_unique<SmallBlockHeap>(SmallBlockHeap::kLargestReserve);
    struct Case {
        std::size_t freedSize;
        std::size_t nextSize;
        bool same;
    };
    // Sizes share a class when they round up to the same multiple of 8: 24 and 17 both give 24,
    // but 25 gives 32.
    const Case cases[] = {
        {24, 24, true},   {24, 17, true},    {17, 24, true}, {24, 25, false},
        {192, 192, true}, {192, 200, false}, {0, 8, true},   {256, 255, true},
    };
    for (const Case& c : cases) {
        void* keep = heap->Allocate(c.freedSize);
        void* freed = heap->Allocate(c.freedSize);
        heap->Free(freed);
        void* next = heap->Allocate(c.nextSize);
        EXPECT_EQ(next == freed, c.same) << c.freedSize << " then " << c.nextSize;
        // Where the blocks are the same, this also gives back freed, which must not be freed a
        // second time.
        heap->Free(next);
        heap->Free(keep);
    }
}

TEST(SmallBlockHeap, OwnsOnlyItsOwnBlocks) {
    auto heap = std::make_unique<SmallBlockHeap>(kFourChunks);
    int onTheStack = 0;
    EXPECT_FALSE(heap->Owns(nullptr));
    EXPECT_FALSE(heap->Owns(&onTheStack)) << "before the first allocation";
    void* own = heap->Allocate(40);
    ASSERT_NE(own, nullptr);
    void* fromMalloc = std::malloc(40);
    // A second heap with a block of the same size: ownership has to follow from the address, not
    // from the size.
    auto other = std::make_unique<SmallBlockHeap>(kFourChunks);
    void* fromOther = other->Allocate(40);
    EXPECT_TRUE(heap->Owns(own));
    EXPECT_FALSE(heap->Owns(fromMalloc));
    EXPECT_FALSE(heap->Owns(fromOther));
    EXPECT_FALSE(heap->Owns(&onTheStack));
    EXPECT_FALSE(heap->Owns(nullptr));
    std::free(fromMalloc);
    other->Free(fromOther);
    heap->Free(own);
}

TEST(SmallBlockHeap, AUsedUpRangeGivesNoBlockAndKeepsWhatItGave) {
    // Four chunks: three size classes take one each, the fourth class's first block fills the
    // last, and then a chunk's worth of 256-byte blocks uses it up.
    auto heap = std::make_unique<SmallBlockHeap>(kFourChunks);
    std::vector<void*> held;
    for (const std::size_t size : {8, 16, 24}) {
        held.push_back(heap->Allocate(size));
        ASSERT_NE(held.back(), nullptr) << size;
    }
    std::size_t large = 0;
    // Ends at the first null, with large counting the blocks given.
    while (void* block = heap->Allocate(256)) {
        Fill(block, 256, static_cast<unsigned>(large));
        held.push_back(block);
        ++large;
    }
    EXPECT_EQ(large, SmallBlockHeap::kChunkBytes / 256);
    EXPECT_EQ(heap->Allocate(32), nullptr) << "a class without a chunk gets none";
    EXPECT_NE(heap->Allocate(8), nullptr) << "a class with room in its chunk still gets blocks";
    for (std::size_t i = 0; i < large; ++i) {
        // The three small blocks come first in held, so the 256-byte block filled with seed i is
        // at 3 + i.
        EXPECT_TRUE(Holds(held[3 + i], 256, static_cast<unsigned>(i)));
    }
    // A freed block of a full class is given again.
    heap->Free(held.back());
    // The 8-byte block taken above was not put in held, so its last entry is still the 256-byte
    // block just freed.
    EXPECT_EQ(heap->Allocate(256), held.back());
}

TEST(SmallBlockHeap, ThreadsAllocatingAndFreeingAtOnceNeverShareABlock) {
    auto heap = std::make_unique<SmallBlockHeap>(SmallBlockHeap::kLargestReserve);
    constexpr int kThreads = 4;
    constexpr int kSteps = 20000;
    // One counter a thread, written by that thread alone, so the counting needs no lock.
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it; the heap and the counters
        // are shared by reference and outlive the threads, which are joined below.
        threads.emplace_back([&heap, &failures, t] {
            // Fixed seeds, 1 to 4, give each thread its own sequence, the same on every run; only
            // the interleaving varies.
            std::mt19937 random(static_cast<unsigned>(t) + 1);
            struct Held {
                void* block;
                std::size_t size;
                unsigned seed;
            };
            std::vector<Held> held;
            for (int step = 0; step < kSteps; ++step) {
                // With nothing held it allocates, with 64 held it frees, and in between about two
                // steps in three allocate. The else branch therefore has at least one block to
                // choose from.
                if (held.size() < 64 && (held.empty() || random() % 3 != 0)) {
                    const std::size_t size = random() % (SmallBlockHeap::kLargestBlock + 1);
                    void* block = heap->Allocate(size);
                    if (block == nullptr) {
                        ++failures[static_cast<std::size_t>(t)];
                        continue;
                    }
                    // Thread 2 at step 5 gets 40005: the threads' seed ranges do not overlap.
                    const unsigned seed = static_cast<unsigned>(t * kSteps + step);
                    Fill(block, size, seed);
                    held.push_back({block, size, seed});
                } else {
                    const std::size_t which = random() % held.size();
                    // Checked before the block is freed, since from then on another thread may be
                    // given it and write into it.
                    if (!Holds(held[which].block, held[which].size, held[which].seed)) {
                        ++failures[static_cast<std::size_t>(t)];
                    }
                    heap->Free(held[which].block);
                    // The last entry fills the gap, so removal moves one entry at most; the order
                    // of held does not matter.
                    held[which] = held.back();
                    held.pop_back();
                }
            }
            // Up to 64 blocks are still held after the last step, and they are checked and freed
            // too.
            for (const Held& block : held) {
                if (!Holds(block.block, block.size, block.seed)) {
                    ++failures[static_cast<std::size_t>(t)];
                }
                heap->Free(block.block);
            }
        });
    }
    for (std::thread& thread : threads) {
        // The counters may be read only after the joins, when no thread writes them any more.
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(failures[static_cast<std::size_t>(t)], 0) << "thread " << t;
    }
}

} // namespace
