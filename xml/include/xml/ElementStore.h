#pragma once

#include "xml/ElementRecord.h"

#include <cstddef>
#include <memory>

// The element records of one document, in segments of 65,536 records, so that a document of any size
// needs few allocations and growing never moves more than one partial segment.
class ElementStore {
public:
    static constexpr ElementIndex SegmentRecords = 0x10000;

    ElementStore() = default;
    ElementStore(const ElementStore&) = delete;
    ElementStore& operator=(const ElementStore&) = delete;

    ElementRecord& operator[](ElementIndex index) { return m_segments[index >> 16][index & 0xFFFF]; }
    const ElementRecord& operator[](ElementIndex index) const {
        return m_segments[index >> 16][index & 0xFFFF];
    }

    // Records available.
    ElementIndex Capacity() const { return m_capacity; }
    // Entries of the segment pointer array.
    std::size_t PointerArrayLength() const { return m_arrayLength; }

    // One growth step towards count records; a step never adds more than one segment.
    void Grow(ElementIndex count);
    // Grows step by step until at least count records are available.
    void Reserve(ElementIndex count);
    // Gives every segment back.
    void Release();

private:
    std::unique_ptr<std::unique_ptr<ElementRecord[]>[]> m_segments;
    std::size_t m_arrayLength = 0;
    ElementIndex m_capacity = 0;
};
