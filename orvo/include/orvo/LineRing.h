#pragma once

// A fixed ring of line slots between the threads that write records and the one thread that writes
// the lines to their files. A producer claims the next free slot with one compare-and-swap, fills it
// and publishes it; the consumer takes the published slots in the order they were claimed, so the lines
// of one thread keep their order. Nothing is locked and nothing is allocated on the way. A line too long
// for a slot travels as a LOG_DATA that the slot points to.

#include "orvo/LogData.h"

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Orvo {

class LineRing {
public:
    static constexpr std::size_t kSlots = 8192;
    static constexpr std::size_t kSlotBytes = 256;

    struct alignas(64) Slot {
        // Which claim the slot serves: lap * 2 while it is free for the claims of that lap, lap * 2 + 1
        // once the line of that lap is published. Zero, as the system gives the memory, is free for the
        // first lap.
        std::uint64_t state;
        // The line, unless spilled holds it.
        FILETIME written; // when the record was written, in UTC
        int flags;
        unsigned level;
        std::uint32_t length;
        // Queued by the draining thread itself (see LogWriter).
        bool own;
        // A whole line instead of the fields above; the ring owns it until the consumer takes it.
        LOG_DATA* spilled;
        char text[kSlotBytes - 40];
    };
    static_assert(sizeof(Slot) == kSlotBytes);
    static constexpr std::size_t kTextBytes = sizeof(Slot::text);

    LineRing();
    ~LineRing();
    LineRing(const LineRing&) = delete;
    LineRing& operator=(const LineRing&) = delete;

    // Producers. Claim gives the next free slot, or null when every slot still holds a line that has not
    // been written; the claimed slot must then be published.
    Slot* Claim();
    void Publish(Slot& slot);

    // The consumer (one thread at a time). A pass drains up to the end seen at its start, so that
    // producers who outrun it cannot keep it from ending.
    std::uint64_t End() const { return tail.load(std::memory_order_acquire); }
    // The oldest published slot claimed before end, or null when there is none yet.
    Slot* Next(std::uint64_t end);
    // Frees the slot that Next gave, for the next lap.
    void Release();

private:
    struct FreePages {
        void operator()(Slot* pages) const;
    };

    static std::uint64_t LapOf(std::uint64_t claim) { return claim / kSlots; }
    Slot& SlotOf(std::uint64_t claim) const { return slots.get()[claim % kSlots]; }
    static std::atomic_ref<std::uint64_t> StateOf(Slot& slot) { return std::atomic_ref(slot.state); }

    // From the system's pages, which come zero-filled and take memory only once a slot is used.
    std::unique_ptr<Slot, FreePages> slots;
    alignas(64) std::atomic<std::uint64_t> tail;
    // Only the consumer reads and writes it.
    alignas(64) std::uint64_t head;
};

} // namespace Orvo
