#pragma once

#include "xml/ElementStore.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// Kind of the node the cursor stands on.
enum class NodeKind : std::int32_t {
    None = 0,
    Element = 1,
    Text = 2,
    Whitespace = 4,
    CData = 8,
    ProcessingInstruction = 16,
    Comment = 32,
    DocumentType = 64,
};

namespace DocFlags {
inline constexpr std::uint32_t BomUtf16Le = 0x1;
inline constexpr std::uint32_t BomUtf8 = 0x4;
inline constexpr std::uint32_t CaseBlind = 0x8;
inline constexpr std::uint32_t StreamRead = 0x10;
inline constexpr std::uint32_t StreamWrite = 0x20;
inline constexpr std::uint32_t StreamAppend = 0x40;
inline constexpr std::uint32_t BomUtf16Be = 0x80;
inline constexpr std::uint32_t SpaceTrim = 0x100;
inline constexpr std::uint32_t SpaceCollapse = 0x200;
} // namespace DocFlags

// Bits for AppendElement and WriteAttribute.
namespace AddFlags {
inline constexpr std::uint32_t AsCData = 0x1;
inline constexpr std::uint32_t NoLineBreak = 0x2;
inline constexpr std::uint32_t SpaceBeforeSlash = 0x4;
inline constexpr std::uint32_t KeepReferences = 0x8;
inline constexpr std::uint32_t StartTagOnly = 0x10;
inline constexpr std::uint32_t InsertBefore = 0x2000;
inline constexpr std::uint32_t AsChild = 0x4000;
} // namespace AddFlags

// Selector bits of AddReportEntry: which attributes the entry gets.
namespace ReportBits {
inline constexpr std::uint32_t Count = 0x1;
inline constexpr std::uint32_t Type = 0x2;
inline constexpr std::uint32_t Number = 0x4;
inline constexpr std::uint32_t Encoding = 0x8;
inline constexpr std::uint32_t Length = 0x10;
inline constexpr std::uint32_t Update = 0x20;
inline constexpr std::uint32_t Message = 0x40;
} // namespace ReportBits

// An XML document held as its text plus an index of where each element lies in it. There is no tree
// of node objects: reading scans the text at a recorded offset, changing splices the text and shifts
// the recorded offsets.
class XmlDoc {
public:
    XmlDoc();
    XmlDoc(const XmlDoc&) = delete;
    XmlDoc& operator=(const XmlDoc&) = delete;

    const std::string& Text() const { return m_text; }
    const std::string& Report() const { return m_report; }
    std::uint32_t Flags() const { return m_flags; }
    void SetFlags(std::uint32_t flags) { m_flags = flags; }

    // The index, as the last parse and the changes since left it.
    const ElementRecord& Record(ElementIndex index) const { return m_elements[index]; }
    const ElementStore& Elements() const { return m_elements; }
    ElementIndex ParentIndex() const { return m_parentIndex; }
    ElementIndex CurrentIndex() const { return m_currentIndex; }
    ElementIndex ChildIndex() const { return m_childIndex; }
    ElementIndex NextFree() const { return m_nextFree; }
    NodeKind CurrentNodeKind() const { return m_nodeKind; }

    // Walking.
    bool FindSibling(const char* name);
    bool FindChild(const char* name);
    bool Enter();
    bool Leave();
    void RewindLevel();
    std::string_view ElementName(ElementIndex index) const;

    // Reading.
    std::string ReadAttribute(ElementIndex index, const char* name) const;
    static std::string DecodeReferences(std::string_view raw, std::uint32_t flags);
    // DecodeReferences, appended to out.
    static void AppendDecoded(std::string_view raw, std::uint32_t flags, std::string& out);
    // The value of an attribute as ReadAttribute gives it, from its raw text, appended to out.
    static void AppendAttributeValue(std::string_view raw, std::uint32_t flags, std::string& out);

    // Parsing. SetText with null empties the text and gives its memory and the store's back.
    bool SetText(const char* text);
    bool SetText(std::string_view text);
    bool Parse();
    bool ParseSucceeded() const;
    // A report longer than this takes no further entries.
    static constexpr std::size_t ReportLimit = 999;
    static void AddReportEntry(std::string& report, std::string_view name,
                               std::optional<std::string_view> text, std::uint32_t bits, std::int64_t number,
                               std::int64_t number2);

    // Reading a whole file, converted to the ANSI code page.
    bool LoadFromFile(const char* path);
    // Whether the last LoadFromFile had to change the file's text to hold it: zero bytes removed, or
    // a character its conversion replaced (bytes the file's encoding cannot decode, invalid UTF-8, a
    // character the ANSI code page lacks, also one written as a similar one, and a reference that
    // reads as such a similar one). False after a load that kept the text as it stands, and before
    // any load.
    bool LoadAlteredText() const { return m_loadAltered; }
    // The system's error code for the failure of the last LoadFromFile to open, read or close the
    // file (the one its report tells); 0 when the file gave no error.
    unsigned LoadFileError() const { return m_loadFileError; }

    // Writing.
    bool AppendElement(const char* name, const char* value, std::uint32_t flags);
    bool WriteAttribute(ElementIndex index, const char* name, const char* value, std::uint32_t flags);
    // The text WriteAttribute adds to a start tag for an attribute the tag lacks: a blank, the name,
    // "=" and the value escaped in double quotes, written at out, which has room for the bound;
    // gives the end of what was written. cutLead tells whether the value ended in a lead byte
    // without its trail byte, written as '?' (see EscapeForMarkup).
    static std::size_t NewAttributeTextBound(std::string_view name, std::string_view value);
    static char* WriteNewAttributeText(std::string_view name, std::string_view value, char* out,
                                       bool& cutLead);
    // How many bytes the element's start tag can still grow by.
    std::size_t StartTagRoom(ElementIndex index) const;
    // Adds attributes written by WriteNewAttributeText, of names the caller knows the start tag
    // lacks, to a tag whose element name WriteAttribute accepts and that ends in "/>" or ">" right
    // after its last token, with no stray quote (as AppendElement and this leave it): the document
    // WriteAttribute gives for each of them in turn, without looking. False, changing nothing, when
    // they are more than StartTagRoom or WriteAttribute would refuse the element.
    bool InsertNewAttributes(ElementIndex index, std::string_view attributes);
    static std::string EscapeForMarkup(std::string_view text, bool forAttribute, bool keepReferences);
    // EscapeForMarkup, appended to out.
    static void AppendEscaped(std::string_view text, bool forAttribute, bool keepReferences,
                              std::string& out);
    static std::string WrapCData(std::string_view text);

private:
    bool IsElement(ElementIndex index) const { return index > 0 && index < m_nextFree; }
    bool NameMatches(std::string_view nameInText, std::string_view given) const;
    ElementIndex FindAmong(ElementIndex first, std::string_view name, bool anyName) const;
    void AddRecordRoom();
    // Puts the pieces, one after the other, in place of removed bytes at offset; gives their length.
    std::size_t Splice(std::size_t offset, std::size_t removed,
                       std::initializer_list<std::string_view> pieces);
    // What goes before an attribute's quoted value: nothing (it replaces a value), "=" (after a name
    // written without a value), or a blank, the name and "=" (a new attribute).
    enum class AttributeHead { None, Equals, BlankNameEquals };
    // Writes the head and the escaped value in double quotes in place of [replaceBegin, replaceEnd).
    bool SpliceAttribute(ElementIndex index, std::size_t replaceBegin, std::size_t replaceEnd,
                         AttributeHead head, std::string_view name, std::string_view value,
                         bool keepReferences);
    void ShiftAfterChange(ElementIndex element, std::int64_t delta, bool ownChildrenMove);
    // Whether the text holds a reference that reads as a character the ANSI code page has only a
    // similar one of (&#233; as e under 949): reading it changes the file's text.
    static bool RefersToApproximatedCharacter(std::string_view text);

    std::string m_text;
    std::string m_report;
    ElementIndex m_parentIndex = 0;
    ElementIndex m_currentIndex = 0;
    ElementIndex m_childIndex = 0;
    ElementIndex m_nextFree = 1;
    NodeKind m_nodeKind = NodeKind::None;
    std::uint32_t m_nodeOffset = 0;
    std::uint32_t m_nodeLength = 0;
    std::uint32_t m_flags = 0;
    bool m_loadAltered = false;
    unsigned m_loadFileError = 0;
    ElementStore m_elements;
};
