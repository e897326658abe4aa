#pragma once

#include "CharScan.h"
#include "MarkupWindow.h"
#include "xml/XmlDoc.h"

#include <array>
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

namespace NodeScannerDetail {

// Where a name read a byte at a time stops: the bytes of CharScan::TagNameEnd, and with high set every
// byte of 0x80 or more too, from which under a code page with lead bytes the stepping search goes on.
struct NameStops {
    constexpr explicit NameStops(bool high) {
        for (const char c : CharScan::TagNameEnd.bytes) {
            stop[static_cast<unsigned char>(c)] = true;
        }
        for (unsigned c = 0x80; high && c <= 0xFF; ++c) {
            stop[c] = true;
        }
    }
    std::array<bool, 256> stop{};
};
inline constexpr NameStops NameStopsSingleByte{false};
inline constexpr NameStops NameStopsWithLeadBytes{true};

} // namespace NodeScannerDetail

// Reads a text one node at a time. Entries about broken markup go into its own report, which holds
// only those of the node just read.
class NodeScanner {
public:
    explicit NodeScanner(std::string_view text, std::size_t offset = 0)
        : m_text(text), m_offset(offset), m_lead(CharScan::LeadBytes::OfAnsiCodePage()),
          m_stopAt(m_lead.Any() ? m_lead.Lowest() : 0x100),
          m_nameStops(m_lead.Any() ? NodeScannerDetail::NameStopsWithLeadBytes.stop
                                   : NodeScannerDetail::NameStopsSingleByte.stop) {}

    ScanKind Next();
    // The next node that is not text or whitespace: what a reader that passes over text needs.
    // expectedEndTag, when given, is the name of a start tag of this text that an end tag is likely
    // to close (as read, so none of its characters ends a name): an end tag that has that name and
    // ">" right after it is read without looking for where its name ends.
    ScanKind NextMarkup(std::string_view expectedEndTag = {});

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
    ScanKind Markup();
    ScanKind Finish(ScanKind kind, std::size_t end);
    ScanKind Unterminated(std::string_view type);
    ScanKind Bad(std::string_view entry);
    ScanKind StartTag();
    ScanKind StartTagRest(std::size_t pos);
    ScanKind EndTagNode();
    std::size_t NextStop(MarkupWindow::Mask mask, std::size_t pos);
    std::size_t TextEnd(std::size_t pos);
    std::size_t NameEnd(std::size_t pos, std::size_t* lastTrail);
    ScanKind EndedBy(ScanKind kind, std::size_t searchFrom, char before1, char before2);
    ScanKind DocumentTypeNode();
    bool IsTrail(std::size_t pos) const { return pos == m_lastTrail; }

    std::string_view m_text;
    std::size_t m_offset;
    const CharScan::LeadBytes& m_lead;
    // Bytes from this one on may begin a character of two: the walks through the window leave them
    // to the scans that step over such characters.
    unsigned m_stopAt;
    const std::array<bool, 256>& m_nameStops;
    MarkupWindow m_window;
    ScanKind m_kind = ScanKind::EndOfText;
    std::size_t m_start = 0;
    std::size_t m_length = 0;
    std::size_t m_nameBegin = 0;
    std::size_t m_nameEnd = 0;
    bool m_emptyElement = false;
    std::size_t m_lastTrail = static_cast<std::size_t>(-1);
    std::string_view m_expectedEndTag;
    std::string m_report;
};

// Defined here, so that the parse loop that calls them for every node can inline them.

namespace NodeScannerDetail {

inline bool StartsName(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x61;
}

inline bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

inline constexpr CharScan::Delimiters<1> Less{{'<'}};
inline constexpr CharScan::Delimiters<1> Greater{{'>'}};
inline constexpr CharScan::Delimiters<2> EqualsOrGreater{{'=', '>'}};
inline constexpr CharScan::Delimiters<2> LessOrGreater{{'<', '>'}};
inline constexpr CharScan::Delimiters<3> GreaterOrQuote{{'>', '"', '\''}};

} // namespace NodeScannerDetail

inline ScanKind NodeScanner::Finish(ScanKind kind, std::size_t end) {
    m_kind = kind;
    m_length = end - m_start;
    m_offset = end;
    return kind;
}

inline ScanKind NodeScanner::Unterminated(std::string_view type) {
    XmlDoc::AddReportEntry(m_report, "unterminated_tag_syntax", type, ReportBits::Type,
                           static_cast<std::int64_t>(m_start), -1);
    return Finish(ScanKind::BadNode, m_text.size());
}

inline ScanKind NodeScanner::Bad(std::string_view entry) {
    XmlDoc::AddReportEntry(m_report, entry, std::nullopt, 0, static_cast<std::int64_t>(m_start), -1);
    const std::size_t end = CharScan::Find(m_text, m_start + 1, NodeScannerDetail::LessOrGreater, m_lead);
    if (end == m_text.size()) {
        return Unterminated("tag");
    }
    return Finish(ScanKind::BadNode, m_text[end] == '>' ? end + 1 : end);
}

inline ScanKind NodeScanner::Next() {
    if (!m_report.empty()) {
        m_report.clear();
    }
    m_start = m_offset;
    m_expectedEndTag = {};
    const std::size_t size = m_text.size();
    if (m_start < size && m_text[m_start] != '<') {
        m_emptyElement = false;
        m_nameBegin = m_nameEnd = 0;
        const std::size_t afterSpace = CharScan::SkipWhitespace(m_text, m_start);
        if (afterSpace == size || m_text[afterSpace] == '<') {
            return Finish(ScanKind::Whitespace, afterSpace);
        }
        return Finish(ScanKind::Text, CharScan::Find(m_text, afterSpace, NodeScannerDetail::Less, m_lead));
    }
    return Markup();
}

inline ScanKind NodeScanner::NextMarkup(std::string_view expectedEndTag) {
    if (!m_report.empty()) {
        m_report.clear();
    }
    m_expectedEndTag = expectedEndTag;
    m_start = m_offset;
    if (m_start < m_text.size() && m_text[m_start] != '<') {
        m_start = TextEnd(m_start);
        if (m_start < m_text.size() && m_text[m_start] != '<') {
            // No byte before it can begin a character of two, so the stepping search may start here.
            m_start = CharScan::Find(m_text, m_start, NodeScannerDetail::Less, m_lead);
        }
    }
    return Markup();
}

inline ScanKind NodeScanner::Markup() {
    m_emptyElement = false;
    m_nameBegin = m_nameEnd = 0;
    const std::size_t size = m_text.size();
    if (m_start >= size) {
        m_kind = ScanKind::EndOfText;
        m_length = 0;
        m_offset = size;
        return m_kind;
    }
    if (m_start + 1 >= size) {
        return Unterminated("tag");
    }
    const auto c = static_cast<unsigned char>(m_text[m_start + 1]);
    if (NodeScannerDetail::StartsName(c)) {
        return StartTag();
    }
    switch (c) {
    case '/':
        return EndTagNode();
    case '?':
        return EndedBy(ScanKind::ProcessingInstruction, m_start + 2, '?', '\0');
    case '!':
        break;
    default:
        return Bad("first_tag_syntax");
    }
    if (m_start + 2 >= size) {
        return Unterminated("tag");
    }
    switch (m_text[m_start + 2]) {
    case 'D':
        return DocumentTypeNode();
    case '-':
        if (m_start + 3 >= size) {
            return Unterminated("tag");
        }
        return m_text[m_start + 3] == '-' ? EndedBy(ScanKind::Comment, m_start + 4, '-', '-')
                                          : Bad("comment_tag_syntax");
    case '[':
        if (m_start + 3 >= size) {
            return Unterminated("tag");
        }
        return m_text[m_start + 3] == 'C' ? EndedBy(ScanKind::CData, m_start + 4, ']', ']')
                                          : Bad("cdata_section_syntax");
    default:
        return Bad("exclamation_tag_syntax");
    }
}

// The first position at or after pos that the mask marks, or the text size.
inline std::size_t NodeScanner::NextStop(MarkupWindow::Mask mask, std::size_t pos) {
    const std::size_t size = m_text.size();
    while (pos < size) {
        if (!m_window.Holds(pos)) {
            m_window.Load(m_text, pos, m_stopAt);
        }
        std::size_t found = 0;
        if (m_window.First(mask, pos, found)) {
            return found;
        }
        pos = m_window.End();
    }
    return size;
}

// The first "<" or byte at or above the stop byte from pos, or the text size: in the window where it
// holds pos, past it by a search for that byte alone, as text runs are often long and a tag after
// them may need no window.
inline std::size_t NodeScanner::TextEnd(std::size_t pos) {
    std::size_t found = 0;
    if (m_window.Holds(pos)) {
        if (m_window.First(MarkupWindow::Less, pos, found)) {
            return found;
        }
        pos = m_window.End();
    }
    const char* const begin = m_text.data();
    const char* const end = begin + m_text.size();
    if (pos >= m_text.size()) {
        return m_text.size();
    }
    return static_cast<std::size_t>(
        CharScan::Detail::FindRaw(begin + pos, end, NodeScannerDetail::Less, m_stopAt) - begin);
}

// Where the tag name from pos ends, as CharScan::Find with TagNameEnd finds it. Names are short: a
// look at each byte beats a search.
inline std::size_t NodeScanner::NameEnd(std::size_t pos, std::size_t* lastTrail) {
    const std::size_t size = m_text.size();
    while (pos < size) {
        const auto c = static_cast<unsigned char>(m_text[pos]);
        if (m_nameStops[c]) {
            // Past a byte of 0x80 or more, every byte before it is a character of its own: the
            // stepping search may go on from there.
            return c < 0x80 ? pos : CharScan::Find(m_text, pos, CharScan::TagNameEnd, m_lead, lastTrail);
        }
        ++pos;
    }
    return size;
}

// A start tag walked through the window. Whatever the walk leaves to the stepping scans (a byte that
// may begin a character of two, a value in single quotes or none) is read by StartTagRest from the
// token where the walk stood: every byte before it is a character of its own, so the result is the
// same as if StartTagRest had read the whole tag.
inline ScanKind NodeScanner::StartTag() {
    const std::size_t size = m_text.size();
    m_nameBegin = m_start + 1;
    const std::size_t trailBefore = m_lastTrail;
    m_nameEnd = NameEnd(m_nameBegin, &m_lastTrail);
    // Most tags end right after their name.
    if (m_nameEnd < size && m_text[m_nameEnd] == '>') {
        return Finish(ScanKind::Element, m_nameEnd + 1);
    }
    if (m_lastTrail != trailBefore) {
        return StartTagRest(m_nameEnd);
    }
    std::size_t pos = m_nameEnd;
    while (true) {
        const std::size_t token = pos;
        const std::size_t at = NextStop(MarkupWindow::EqualsOrGreater, pos);
        if (at == size) {
            return Unterminated("start_tag");
        }
        const char c = m_text[at];
        if (c == '>') {
            m_emptyElement = m_text[at - 1] == '/' && !IsTrail(at - 1);
            return Finish(ScanKind::Element, at + 1);
        }
        if (c != '=') {
            return StartTagRest(token);
        }
        pos = CharScan::SkipWhitespace(m_text, at + 1);
        if (pos == size) {
            return Unterminated("start_tag");
        }
        const char first = m_text[pos];
        if (first == '>') {
            continue;
        }
        if (first != '"') {
            return StartTagRest(token);
        }
        const std::size_t close = NextStop(MarkupWindow::DoubleQuote, pos + 1);
        if (close == size) {
            return Unterminated("start_tag");
        }
        if (m_text[close] != '"') {
            return StartTagRest(token);
        }
        pos = close + 1;
    }
}

// The rest of a start tag from pos, outside any value, by the scans that step over characters of two.
inline ScanKind NodeScanner::StartTagRest(std::size_t pos) {
    const std::size_t size = m_text.size();
    while (true) {
        const std::size_t at =
            CharScan::Find(m_text, pos, NodeScannerDetail::EqualsOrGreater, m_lead, &m_lastTrail);
        if (at == size) {
            return Unterminated("start_tag");
        }
        if (m_text[at] == '>') {
            // No unquoted value is open here, so a slash right before the ">" makes an empty element.
            m_emptyElement = m_text[at - 1] == '/' && !IsTrail(at - 1);
            return Finish(ScanKind::Element, at + 1);
        }
        pos = CharScan::SkipWhitespace(m_text, at + 1);
        if (pos == size) {
            return Unterminated("start_tag");
        }
        const char first = m_text[pos];
        if (NodeScannerDetail::IsQuote(first)) {
            const std::size_t close = CharScan::FindByte(m_text, pos + 1, first, m_lead, &m_lastTrail);
            if (close == size) {
                return Unterminated("start_tag");
            }
            pos = close + 1;
            continue;
        }
        if (first == '>') {
            continue;
        }
        const std::size_t valueEnd =
            CharScan::FindIn(m_text, pos, CharScan::UnquotedValueEnd, m_lead, &m_lastTrail);
        if (valueEnd == size) {
            return Unterminated("start_tag");
        }
        if (m_text[valueEnd] == '>') {
            // The value is open: its last slash counts only after whitespace or a quote.
            const std::size_t slash = valueEnd - 1;
            bool counts = false;
            if (m_text[slash] == '/' && !IsTrail(slash)) {
                const char before = m_text[slash - 1];
                counts = slash == pos ? CharScan::IsWhitespace(static_cast<unsigned char>(before))
                                      : NodeScannerDetail::IsQuote(before) && !IsTrail(slash - 1);
            }
            m_emptyElement = counts;
            return Finish(ScanKind::Element, valueEnd + 1);
        }
        pos = valueEnd;
    }
}

inline ScanKind NodeScanner::EndTagNode() {
    m_nameBegin = m_start + 2;
    // The same bytes from the same start step the same way: the name ends where the expected one did.
    const std::size_t expected = m_expectedEndTag.size();
    if (expected != 0 && m_text.size() - m_nameBegin > expected && m_text[m_nameBegin + expected] == '>' &&
        CharScan::SameBytes(m_text.data() + m_nameBegin, m_expectedEndTag.data(), expected,
                            m_text.data() + m_text.size())) {
        m_nameEnd = m_nameBegin + expected;
        return Finish(ScanKind::EndTag, m_nameEnd + 1);
    }
    m_nameEnd = NameEnd(m_nameBegin, nullptr);
    const std::size_t end = m_nameEnd < m_text.size() && m_text[m_nameEnd] == '>'
                                ? m_nameEnd
                                : CharScan::Find(m_text, m_nameEnd, NodeScannerDetail::Greater, m_lead);
    if (end == m_text.size()) {
        return Unterminated("end_tag");
    }
    return Finish(ScanKind::EndTag, end + 1);
}

// The end of a node that closes with ">" right after one or two given characters: only the ">" and
// the characters right before it are looked at.
inline ScanKind NodeScanner::EndedBy(ScanKind kind, std::size_t searchFrom, char before1, char before2) {
    const std::size_t size = m_text.size();
    std::size_t pos = searchFrom;
    while (true) {
        const std::size_t at = CharScan::Find(m_text, pos, NodeScannerDetail::Greater, m_lead, &m_lastTrail);
        if (at == size) {
            switch (kind) {
            case ScanKind::Comment:
                return Unterminated("comment");
            case ScanKind::CData:
                return Unterminated("cdata_section");
            default:
                return Unterminated("processing_instruction");
            }
        }
        const bool first = m_text[at - 1] == before1 && !IsTrail(at - 1);
        const bool second = before2 == '\0' || (m_text[at - 2] == before2 && !IsTrail(at - 2));
        if (first && second) {
            return Finish(kind, at + 1);
        }
        pos = at + 1;
    }
}

inline ScanKind NodeScanner::DocumentTypeNode() {
    const std::size_t size = m_text.size();
    std::size_t pos = m_start + 3;
    while (true) {
        const std::size_t at = CharScan::Find(m_text, pos, NodeScannerDetail::LessOrGreater, m_lead);
        if (at == size) {
            return Unterminated("document_type");
        }
        if (m_text[at] == '>') {
            return Finish(ScanKind::DocumentType, at + 1);
        }
        pos = at + 1;
        if (at + 1 >= size || m_text[at + 1] != '!') {
            continue;
        }
        if (at + 2 >= size) {
            return Unterminated("document_type");
        }
        const char c = m_text[at + 2];
        if (c == 'A' || c == 'E' || c == 'N') {
            // A markup declaration ends at the next ">" outside quotes.
            std::size_t inner = at + 3;
            while (true) {
                const std::size_t stop =
                    CharScan::Find(m_text, inner, NodeScannerDetail::GreaterOrQuote, m_lead);
                if (stop == size) {
                    return Unterminated("document_type");
                }
                if (m_text[stop] == '>') {
                    pos = stop + 1;
                    break;
                }
                const std::size_t close = CharScan::FindByte(m_text, stop + 1, m_text[stop], m_lead);
                if (close == size) {
                    return Unterminated("document_type");
                }
                inner = close + 1;
            }
        } else if (c == '-') {
            if (at + 3 < size && m_text[at + 3] == '-') {
                std::size_t inner = at + 4;
                while (true) {
                    const std::size_t stop =
                        CharScan::Find(m_text, inner, NodeScannerDetail::Greater, m_lead, &m_lastTrail);
                    if (stop == size) {
                        return Unterminated("document_type");
                    }
                    inner = stop + 1;
                    if (m_text[stop - 1] == '-' && m_text[stop - 2] == '-' && !IsTrail(stop - 1) &&
                        !IsTrail(stop - 2)) {
                        break;
                    }
                }
                pos = inner;
            }
        } else {
            // The declaration stays whole; its entry tells what was passed over.
            XmlDoc::AddReportEntry(m_report, "doctype_tag_syntax", std::nullopt, 0,
                                   static_cast<std::int64_t>(at), -1);
            pos = at + 2;
        }
    }
}
