/*
 * Keeps element records in segments reached through an array of pointers, so growth copies at most
 * the one partly filled segment and leaves full ones in place. Reserve repeats Grow until the
 * capacity suffices, and Release drops everything.
 */
#include "xml/ElementStore.h"

#include <algorithm>

void ElementStore::Grow(ElementIndex count) {
    const bool wasEmpty = m_capacity == 0;
    const ElementIndex last = wasEmpty ? 0 : (m_capacity - 1) >> 16;
    ElementIndex need = (count - 1) >> 16;
    // One call goes no further than the next segment, taken whole: with 65536 records each,
    // Reserve(200000) on an empty store passes 131072 and 196608 first.
    if (need > last + 1) {
        need = last + 1;
        count = (last + 2) * SegmentRecords;
    }
    if (static_cast<std::size_t>(need) >= m_arrayLength) {
        const std::size_t length = 2 * static_cast<std::size_t>(need) + 4;
        auto segments = std::make_unique<std::unique_ptr<ElementRecord[]>[]>(length);
        std::move(m_segments.get(), m_segments.get() + m_arrayLength, segments.get());
        m_segments = std::move(segments);
        m_arrayLength = length;
    }
    const ElementIndex lastHeld = wasEmpty ? 0 : m_capacity - last * SegmentRecords;
    // A partly filled segment is made full-size before another follows it.
    if (need > last && lastHeld < SegmentRecords) {
        auto full = std::make_unique_for_overwrite<ElementRecord[]>(SegmentRecords);
        std::copy_n(m_segments[last].get(), lastHeld, full.get());
        m_segments[last] = std::move(full);
    }
    auto segment = std::make_unique_for_overwrite<ElementRecord[]>(count - need * SegmentRecords);
    if (need == last && !wasEmpty) {
        std::copy_n(m_segments[need].get(), lastHeld, segment.get());
    }
    m_segments[need] = std::move(segment);
    m_capacity = count;
}

void ElementStore::Reserve(ElementIndex count) {
    while (m_capacity < count) {
        Grow(count);
    }
}

void ElementStore::Release() {
    m_segments.reset();
    m_arrayLength = 0;
    m_capacity = 0;
}
