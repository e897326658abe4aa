// The ring of line slots between the producers and the log writer's thread.

#include "orvo/LineRing.h"

namespace Orvo {

void LineRing::FreePages::operator()(Slot* pages) const {
    VirtualFree(pages, 0, MEM_RELEASE);
}

LineRing::LineRing()
    : slots(static_cast<Slot*>(
          VirtualAlloc(nullptr, kSlots * sizeof(Slot), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE))),
      tail(0), head(0) {}

LineRing::~LineRing() {
    // Lines published but never taken: only a spilled one holds anything to give back.
    for (Slot* slot = Next(End()); slot != nullptr; slot = Next(End())) {
        delete slot->spilled;
        Release();
    }
}

LineRing::Slot* LineRing::Claim() {
    // Without its pages the ring holds nothing, and every line is refused.
    if (!slots) {
        return nullptr;
    }
    std::uint64_t claim = tail.load(std::memory_order_relaxed);
    for (;;) {
        Slot& slot = SlotOf(claim);
        const std::uint64_t state = StateOf(slot).load(std::memory_order_acquire);
        const std::uint64_t free = LapOf(claim) * 2;
        if (state == free) {
            if (tail.compare_exchange_weak(claim, claim + 1, std::memory_order_relaxed)) {
                return &slot;
            }
        } else if (state < free) {
            // The slot still holds the line of the lap before: every slot is taken.
            return nullptr;
        } else {
            // Another producer took this claim and has gone on.
            claim = tail.load(std::memory_order_relaxed);
        }
    }
}

void LineRing::Publish(Slot& slot) {
    const std::uint64_t free = StateOf(slot).load(std::memory_order_relaxed);
    StateOf(slot).store(free + 1, std::memory_order_release);
}

LineRing::Slot* LineRing::Next(std::uint64_t end) {
    if (!slots || head >= end) {
        return nullptr;
    }
    Slot& slot = SlotOf(head);
    // Claimed but not yet published: the pass ends here, and the next pass takes it.
    if (StateOf(slot).load(std::memory_order_acquire) != LapOf(head) * 2 + 1) {
        return nullptr;
    }
    return &slot;
}

void LineRing::Release() {
    Slot& slot = SlotOf(head);
    slot.spilled = nullptr;
    StateOf(slot).store((LapOf(head) + 1) * 2, std::memory_order_release);
    ++head;
}

} // namespace Orvo
