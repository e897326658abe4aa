#pragma once

#include <cstdint>

// Element index: the high 16 bits name a segment of the store, the low 16 bits a record in it.
// Index 0 is the record of the document itself.
using ElementIndex = std::int32_t;

// Flags in the high bits of an element record's level word.
namespace ElementFlags {
inline constexpr std::uint32_t Deleted = 0x20000;
inline constexpr std::uint32_t FirstChild = 0x80000;
inline constexpr std::uint32_t NoEndTag = 0x100000;
inline constexpr std::uint32_t HoldsError = 0x200000;
inline constexpr std::uint32_t IllFormed = 0x800000;
} // namespace ElementFlags

// Where one element lies in the document text, and how it is linked to the others: eight 32-bit
// words, nothing pointing into the text but offsets.
struct ElementRecord {
    static constexpr std::uint32_t MaxStartTagLength = 0x3FFFFF;
    static constexpr std::uint32_t MaxEndTagLength = 0x3FF;
    static constexpr std::uint32_t MaxLevel = 0xFFFF;

    std::uint32_t start;
    std::uint32_t length;
    std::uint32_t tagLengths;
    std::uint32_t levelAndFlags;
    ElementIndex parent;
    ElementIndex firstChild;
    ElementIndex next;
    ElementIndex prev;

    std::uint32_t StartTagLength() const { return tagLengths & MaxStartTagLength; }
    std::uint32_t EndTagLength() const { return tagLengths >> 22; }
    // Callers keep both lengths within their widths.
    void SetTagLengths(std::uint32_t startTag, std::uint32_t endTag) {
        tagLengths = (startTag & MaxStartTagLength) | (endTag & MaxEndTagLength) << 22;
    }

    // Whether the element is an empty-element tag (<a/>): its start tag ends in "/>".
    bool IsEmptyElementTag() const { return EndTagLength() == 0 && !Has(ElementFlags::NoEndTag); }
    // Where its attributes end: at the "/" of an empty-element tag, which is no part of a value,
    // else at the ">" of the start tag.
    std::uint32_t AttributesEnd() const { return start + StartTagLength() - (IsEmptyElementTag() ? 2 : 1); }

    std::uint32_t Level() const { return levelAndFlags & MaxLevel; }
    std::uint32_t Flags() const { return levelAndFlags & ~MaxLevel; }
    bool Has(std::uint32_t flag) const { return (levelAndFlags & flag) != 0; }
    void Set(std::uint32_t flag) { levelAndFlags |= flag; }
    void Clear(std::uint32_t flag) { levelAndFlags &= ~flag; }
};

static_assert(sizeof(ElementRecord) == 32);
