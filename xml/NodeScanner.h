#pragma once

#include "CharScan.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What the scanner found: the node kinds, plus the scanner's own results.
enum class ScanKind : std::int32_t {
    EndTag = 0,
    Element = 1,
    Text = 2,
    Whitespace = 4,
    CData = 8,
    ProcessingInstruction = 16,
    Comment = 32,
    DocumentType = 64,
    BadNode = -1,
    EndOfText = -2,
};

// Reads a text one node at a time. Entries about broken markup go into its own report, which holds
// only those of the node just read.
class NodeScanner {
public:
    explicit NodeScanner(std::string_view text, std::size_t offset = 0)
        : m_text(text), m_offset(offset), m_lead(CharScan::LeadBytes::OfAnsiCodePage()) {}

    ScanKind Next();

    // The node just read.
    ScanKind Kind() const { return m_kind; }
    std::size_t Start() const { return m_start; }
    std::size_t Length() const { return m_length; }
    bool IsEmptyElement() const { return m_emptyElement; }
    // Name of a start or end tag.
    std::string_view Name() const { return m_text.substr(m_nameBegin, m_nameEnd - m_nameBegin); }
    // Offset of the next node.
    std::size_t Offset() const { return m_offset; }
    const std::string& Report() const { return m_report; }

private:
    ScanKind Finish(ScanKind kind, std::size_t end);
    ScanKind Unterminated(std::string_view type);
    ScanKind Bad(std::string_view entry);
    ScanKind StartTag();
    ScanKind EndTagNode();
    ScanKind EndedBy(ScanKind kind, std::size_t searchFrom, char before1, char before2);
    ScanKind DocumentTypeNode();
    bool IsTrail(std::size_t pos) const { return pos == m_lastTrail; }

    std::string_view m_text;
    std::size_t m_offset;
    const CharScan::LeadBytes& m_lead;
    ScanKind m_kind = ScanKind::EndOfText;
    std::size_t m_start = 0;
    std::size_t m_length = 0;
    std::size_t m_nameBegin = 0;
    std::size_t m_nameEnd = 0;
    bool m_emptyElement = false;
    std::size_t m_lastTrail = static_cast<std::size_t>(-1);
    std::string m_report;
};
