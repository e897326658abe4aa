#include "xml/XmlDoc.h"

#include "AttributeScan.h"
#include "CharScan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::string_view LineEnd = "\r\n";

bool StartsReferenceName(unsigned char c) {
    return c == '#' || c == ':' || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

bool InReferenceName(unsigned char c) {
    return c == '-' || c == '.' || (c >= '0' && c <= '9') || c == ':' || c == '_' || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z') || c >= 0x80;
}

// Length of the reference at pos (its "&" through its ";"), 0 when none starts there.
std::size_t ReferenceLength(std::string_view text, std::size_t pos) {
    std::size_t at = pos + 1;
    if (at >= text.size() || !StartsReferenceName(static_cast<unsigned char>(text[at]))) {
        return 0;
    }
    for (++at; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c == ';') {
            return at + 1 - pos;
        }
        if (!InReferenceName(c)) {
            return 0;
        }
    }
    return 0;
}

// Whether the text ends in a lead byte without its trail byte, which would take the first byte
// written after it for one. Element ends are character boundaries: the walk starts at the last one.
bool EndsInCutLead(std::string_view text, const ElementStore& elements) {
    const ElementIndex first = elements[0].firstChild;
    const std::size_t boundary = first == 0 ? 0
                                            : std::size_t{elements[elements[first].prev].start} +
                                                  elements[elements[first].prev].length;
    return CharScan::LeadBytes::OfAnsiCodePage().EndsInCutLead(text.substr(boundary));
}

// The name of the element that starts at start as the parser reads it to match an end tag to it.
std::string_view TagNameAt(std::string_view text, std::size_t start) {
    const std::size_t end =
        CharScan::Find(text, start + 1, CharScan::TagNameEnd, CharScan::LeadBytes::OfAnsiCodePage());
    return text.substr(start + 1, end - start - 1);
}

// Where the run of slashes that ends a start tag right before its ">" (at close) begins; close when
// none stands there. A slash at the start of a character is never a trail byte.
std::size_t ClosingSlashesBegin(std::string_view text, std::size_t tagStart, std::size_t close) {
    const CharScan::LeadBytes& lead = CharScan::LeadBytes::OfAnsiCodePage();
    std::size_t begin = close;
    for (std::size_t pos = tagStart; pos < close; pos = lead.Next(text, pos)) {
        if (text[pos] != '/') {
            begin = close;
        } else if (begin == close) {
            begin = pos;
        }
    }
    return begin;
}

// The characters each mode escapes, found together, a run at a time. A reader normalises raw line
// breaks and tabs in a value (to blanks, as XML has it), and the file's text mode turns each LF into
// CR LF: only references keep them as they are.
constexpr CharScan::Delimiters<8> AttributeSpecials{{'&', '<', '>', '"', '\'', '\t', '\n', '\r'}};
constexpr CharScan::Delimiters<3> TextSpecials{{'&', '<', '>'}};

// The first of the set or byte of at least stopAt in [p, end), as CharScan finds it; values are
// short, so the last few bytes are looked at through a copy padded with a byte no set holds, and
// a short value, too, is searched sixteen bytes at a time.
template <std::size_t N>
const char* FindPadded(const char* p, const char* end, const CharScan::Delimiters<N>& set, unsigned stopAt) {
    constexpr std::size_t kBlock = 16;
    const auto whole = static_cast<std::size_t>(end - p) / kBlock * kBlock;
    if (whole != 0) {
        const char* found = CharScan::Detail::FindRaw(p, p + whole, set, stopAt);
        if (found != p + whole) {
            return found;
        }
        p += whole;
    }
    const auto rest = static_cast<std::size_t>(end - p);
    if (rest == 0) {
        return end;
    }
    std::array<char, kBlock> padded;
    padded.fill('a');
    std::memcpy(padded.data(), p, rest);
    const auto at = static_cast<std::size_t>(
        CharScan::Detail::FindRaw(padded.data(), padded.data() + kBlock, set, stopAt) - padded.data());
    return at < rest ? p + at : end;
}

// Position of the first of the set at or after pos that is a character of its own, or the text
// size; lastTrail receives the position of the last trail byte passed over.
template <std::size_t N>
std::size_t FindSpecial(std::string_view text, std::size_t pos, const CharScan::Delimiters<N>& set,
                        const CharScan::LeadBytes& lead, std::size_t& lastTrail) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const unsigned stopAt = lead.Any() ? lead.Lowest() : 0x100;
    for (const char* p = begin + pos; p < end;) {
        const char* found = FindPadded(p, end, set, stopAt);
        if (found == end) {
            break;
        }
        const auto c = static_cast<unsigned char>(*found);
        if (set.Contains(c)) {
            return static_cast<std::size_t>(found - begin);
        }
        if (lead.IsLead(c) && end - found > 1) {
            lastTrail = static_cast<std::size_t>(found + 1 - begin);
            p = found + 2;
        } else {
            p = found + 1;
        }
    }
    return text.size();
}

// Gives put the escaped text piece by piece: runs without special characters whole. True when the
// text ended in a lead byte cut from its trail byte, written as '?'.
template <typename Put>
bool Escape(std::string_view text, bool forAttribute, bool keepReferences, Put&& put) {
    const CharScan::LeadBytes& lead = CharScan::LeadBytes::OfAnsiCodePage();
    const std::size_t size = text.size();
    std::size_t lastTrail = std::string_view::npos;
    std::size_t pos = 0;
    while (pos < size) {
        const std::size_t special = forAttribute ? FindSpecial(text, pos, AttributeSpecials, lead, lastTrail)
                                                 : FindSpecial(text, pos, TextSpecials, lead, lastTrail);
        if (special == size) {
            // A lead byte that ends the text is no character; written as it is, it would take the
            // byte after it (the closing quote, the "<" of the end tag) for its trail byte. It
            // becomes '?', as the system's conversion of it gives.
            const bool cutLead =
                lead.IsLead(static_cast<unsigned char>(text[size - 1])) && lastTrail != size - 1;
            put(text.substr(pos, size - pos - (cutLead ? 1 : 0)));
            if (cutLead) {
                put("?");
            }
            return cutLead;
        }
        if (special > pos) {
            put(text.substr(pos, special - pos));
        }
        pos = special + 1;
        switch (text[special]) {
        case '&':
            if (keepReferences) {
                if (const std::size_t length = ReferenceLength(text, special); length != 0) {
                    put(text.substr(special, length));
                    pos = special + length;
                    break;
                }
            }
            put("&amp;");
            break;
        case '<':
            put("&lt;");
            break;
        case '>':
            put("&gt;");
            break;
        case '"':
            put("&quot;");
            break;
        case '\'':
            put("&apos;");
            break;
        case '\t':
            put("&#9;");
            break;
        case '\n':
            put("&#10;");
            break;
        default:
            put("&#13;");
            break;
        }
    }
    return false;
}

} // namespace

std::string XmlDoc::EscapeForMarkup(std::string_view text, bool forAttribute, bool keepReferences) {
    std::string out;
    out.reserve(text.size() + text.size() / 10 + 7);
    AppendEscaped(text, forAttribute, keepReferences, out);
    return out;
}

void XmlDoc::AppendEscaped(std::string_view text, bool forAttribute, bool keepReferences, std::string& out) {
    Escape(text, forAttribute, keepReferences, [&](std::string_view piece) { out.append(piece); });
}

std::string XmlDoc::WrapCData(std::string_view text) {
    const CharScan::LeadBytes& lead = CharScan::LeadBytes::OfAnsiCodePage();
    std::string out = "<![CDATA[";
    out.reserve(text.size() + 12);
    // A parse ends the section at "]]>" written as three characters of their own, never where one of
    // them is a trail byte; "]" characters passed right before the current one.
    std::size_t brackets = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        if (lead.IsCutLead(text, pos)) {
            out += '?'; // it would take the "]" of the section's end for its trail byte
            break;
        }
        const std::size_t next = lead.Next(text, pos);
        const bool single = next == pos + 1;
        if (single && text[pos] == '>' && brackets >= 2) {
            out.append("]]><![CDATA[>");
            brackets = 0;
        } else {
            out.append(text.substr(pos, next - pos));
            brackets = single && text[pos] == ']' ? brackets + 1 : 0;
        }
        pos = next;
    }
    out.append("]]>");
    return out;
}

void XmlDoc::AddRecordRoom() {
    if (m_nextFree == m_elements.Capacity()) {
        m_elements.Grow(m_nextFree + m_nextFree / 2);
    }
}

std::size_t XmlDoc::Splice(std::size_t offset, std::size_t removed,
                           std::initializer_list<std::string_view> pieces) {
    std::size_t inserted = 0;
    for (const std::string_view piece : pieces) {
        inserted += piece.size();
    }
    const std::size_t length = m_text.size() - removed + inserted;
    if (length > m_text.capacity()) {
        m_text.reserve(length + length / 2 + 128);
    }
    m_text.replace(offset, removed, inserted, '\0');
    char* at = m_text.data() + offset;
    for (const std::string_view piece : pieces) {
        at = std::copy(piece.begin(), piece.end(), at);
    }
    return inserted;
}

void XmlDoc::ShiftAfterChange(ElementIndex element, std::int64_t delta, bool ownChildrenMove) {
    const auto shift = static_cast<std::uint32_t>(delta);
    // Moves every element of the subtree under root, root itself included when withRoot.
    const auto moveSubtree = [&](ElementIndex root, bool withRoot) {
        if (withRoot) {
            m_elements[root].start += shift;
        }
        ElementIndex at = m_elements[root].firstChild;
        while (at != 0) {
            m_elements[at].start += shift;
            if (m_elements[at].firstChild != 0) {
                at = m_elements[at].firstChild;
                continue;
            }
            while (at != root && m_elements[at].next == 0) {
                at = m_elements[at].parent;
            }
            at = at == root ? 0 : m_elements[at].next;
        }
    };
    if (ownChildrenMove) {
        moveSubtree(element, false);
    }
    for (ElementIndex at = element; at != 0; at = m_elements[at].parent) {
        for (ElementIndex sibling = m_elements[at].next; sibling != 0; sibling = m_elements[sibling].next) {
            moveSubtree(sibling, true);
        }
        m_elements[m_elements[at].parent].length += shift;
    }
}

bool XmlDoc::AppendElement(const char* name, const char* value, std::uint32_t flags) {
    const bool asChild = (flags & AddFlags::AsChild) != 0;
    const bool startTagOnly = (flags & AddFlags::StartTagOnly) != 0;
    const bool lineBreaks = (flags & AddFlags::NoLineBreak) == 0;
    if ((m_flags & DocFlags::StreamRead) != 0 || name == nullptr || (asChild && m_currentIndex == 0) ||
        (startTagOnly && value != nullptr)) {
        return false;
    }
    const ElementIndex parent = asChild ? m_currentIndex : m_parentIndex;
    const ElementIndex reference = asChild ? m_childIndex : m_currentIndex;
    const std::string tagName(name); // a copy: the name may come from the text the splice moves
    const ElementRecord parentRecord = m_elements[parent];

    // The new element's own text, in pieces, and its tag lengths.
    std::string content;
    std::string_view closing;
    std::size_t startTagLength = 0;
    std::size_t endTagLength = 0;
    if (value != nullptr) {
        content = (flags & AddFlags::AsCData) != 0
                      ? WrapCData(value)
                      : EscapeForMarkup(value, false, (flags & AddFlags::KeepReferences) != 0);
        startTagLength = tagName.size() + 2;
        endTagLength = tagName.size() + 3;
    } else {
        closing = startTagOnly ? ">" : (flags & AddFlags::SpaceBeforeSlash) != 0 ? " />" : "/>";
        startTagLength = tagName.size() + 1 + closing.size();
    }
    const std::size_t elementLength = startTagLength + content.size() + endTagLength;
    const std::string_view lineEnd = lineBreaks ? LineEnd : std::string_view();

    // Where it goes, and what the parent's own text needs so that it can hold a child.
    const bool parentEmpty = parent != 0 && parentRecord.StartTagLength() == parentRecord.length;
    const bool parentBare =
        parent != 0 && parentRecord.EndTagLength() != 0 &&
        parentRecord.length == parentRecord.StartTagLength() + parentRecord.EndTagLength();
    std::size_t offset = 0;
    if (reference != 0) {
        const ElementRecord& r = m_elements[reference];
        offset = (flags & AddFlags::InsertBefore) != 0 ? r.start : std::size_t{r.start} + r.length;
    } else if (parentEmpty) {
        offset = std::size_t{parentRecord.start} + parentRecord.StartTagLength() - 1;
    } else {
        offset = std::size_t{parentRecord.start} + parentRecord.length - parentRecord.EndTagLength();
    }
    if (offset == m_text.size() && EndsInCutLead(m_text, m_elements)) {
        return false;
    }
    const bool intoEmpty = reference == 0 && parentEmpty;
    if (!intoEmpty && lineBreaks) {
        const std::size_t next = CharScan::SkipWhitespace(m_text, offset);
        if (next < m_text.size() && m_text[next] == '<') {
            offset = next;
        }
    }
    std::string_view prefix;
    std::string_view suffix;
    std::size_t removed = 0;
    std::string parentName; // a copy: the splice moves the text it comes from
    if (intoEmpty) {
        // The end tag the parent gets must be the one a parse matches to its start tag.
        parentName = TagNameAt(m_text, parentRecord.start);
        // The slash that made the parent an empty element gives way to its end tag, and so do any
        // right before it, which would make it one again.
        if (!parentRecord.Has(ElementFlags::NoEndTag)) {
            const std::size_t begin = ClosingSlashesBegin(m_text, parentRecord.start, offset);
            removed = offset - begin;
            offset = begin;
        }
        prefix = lineBreaks ? ">\r\n" : ">";
        suffix = "</";
    } else if (reference == 0 && parentBare && lineBreaks) {
        prefix = LineEnd;
    }

    // What the packed fields cannot hold is refused before anything changes.
    const std::uint32_t level = parent != 0 ? parentRecord.Level() + 1 : 0;
    if (level > ElementRecord::MaxLevel || startTagLength > ElementRecord::MaxStartTagLength ||
        endTagLength > ElementRecord::MaxEndTagLength ||
        (intoEmpty && parentName.size() + 3 > ElementRecord::MaxEndTagLength) ||
        m_text.size() + prefix.size() + elementLength + lineEnd.size() + suffix.size() + parentName.size() >
            UINT32_MAX) {
        return false;
    }

    AddRecordRoom();
    const ElementIndex index = m_nextFree++;
    const std::size_t inserted =
        value != nullptr
            ? Splice(offset, removed,
                     {prefix, "<", tagName, ">", content, "</", tagName, ">", lineEnd, suffix, parentName})
            : Splice(offset, removed, {prefix, "<", tagName, closing, lineEnd, suffix, parentName});
    const auto delta = static_cast<std::int64_t>(inserted) - static_cast<std::int64_t>(removed);

    if (intoEmpty) {
        ElementRecord& p = m_elements[parent];
        const std::uint32_t parentStartTag = p.StartTagLength() - static_cast<std::uint32_t>(removed);
        p.SetTagLengths(parentStartTag, static_cast<std::uint32_t>(parentName.size() + 3));
        p.Clear(ElementFlags::NoEndTag);
    }
    ElementRecord& record = m_elements[index];
    record.start = static_cast<std::uint32_t>(offset + prefix.size());
    record.length = static_cast<std::uint32_t>(elementLength);
    record.SetTagLengths(static_cast<std::uint32_t>(startTagLength),
                         static_cast<std::uint32_t>(endTagLength));
    record.levelAndFlags = level | (startTagOnly ? ElementFlags::NoEndTag : 0);
    record.parent = parent;
    record.firstChild = 0;

    // Linked after the sibling it follows, or first.
    ElementIndex before = reference;
    if (reference == 0) {
        const ElementIndex first = m_elements[parent].firstChild;
        before = first != 0 ? m_elements[first].prev : 0;
    } else if ((flags & AddFlags::InsertBefore) != 0) {
        before = m_elements[parent].firstChild == reference ? 0 : m_elements[reference].prev;
    }
    if (before != 0) {
        ElementRecord& c = m_elements[before];
        record.next = c.next;
        if (c.next != 0) {
            m_elements[c.next].prev = index;
        } else {
            m_elements[m_elements[parent].firstChild].prev = index;
        }
        c.next = index;
        record.prev = before;
    } else {
        record.Set(ElementFlags::FirstChild);
        const ElementIndex first = m_elements[parent].firstChild;
        if (first != 0) {
            ElementRecord& old = m_elements[first];
            record.next = first;
            record.prev = old.prev;
            old.prev = index;
            old.Clear(ElementFlags::FirstChild);
        } else {
            record.next = 0;
            record.prev = index;
        }
        m_elements[parent].firstChild = index;
    }
    ShiftAfterChange(index, delta, false);

    // Added as a child, the new element is the current element's child, as FindChild leaves it; the
    // walked level stays the one around the current element.
    m_parentIndex = asChild ? m_elements[parent].parent : parent;
    m_currentIndex = asChild ? parent : index;
    m_childIndex = asChild ? index : 0;
    m_nodeKind = NodeKind::Element;
    m_nodeOffset = m_nodeLength = 0;
    return true;
}

bool XmlDoc::WriteAttribute(ElementIndex index, const char* name, const char* value, std::uint32_t flags) {
    if ((m_flags & DocFlags::StreamRead) != 0 || name == nullptr || value == nullptr || !IsElement(index) ||
        m_nodeKind != NodeKind::Element) {
        return false;
    }
    const ElementRecord& record = m_elements[index];
    // The attribute scan ends a name at "=", "?" or a quote where a parse reads the element's name on:
    // an attribute written after such a name would neither be read as one nor leave the name as it was.
    if (TagNameAt(m_text, record.start).find_first_of("=?\"'") != std::string_view::npos) {
        return false;
    }
    const AttributeScan::Location found = AttributeScan::Find(m_text, record.start, record.AttributesEnd(),
                                                              name, (m_flags & DocFlags::CaseBlind) != 0);
    if (found.writeUnsafe) {
        return false;
    }
    const bool keepReferences = (flags & AddFlags::KeepReferences) != 0;
    switch (found.kind) {
    case AttributeScan::Location::Kind::Value:
        return SpliceAttribute(index, found.replaceBegin, found.replaceEnd, AttributeHead::None, {}, value,
                               keepReferences);
    case AttributeScan::Location::Kind::NameOnly:
        // An attribute written without a value gets one after its name; its name stays.
        return SpliceAttribute(index, found.replaceBegin, found.replaceEnd, AttributeHead::Equals, {}, value,
                               keepReferences);
    case AttributeScan::Location::Kind::Absent:
        break;
    }
    return SpliceAttribute(index, found.replaceBegin, found.replaceEnd, AttributeHead::BlankNameEquals, name,
                           value, keepReferences);
}

std::size_t XmlDoc::NewAttributeTextBound(std::string_view name, std::string_view value) {
    // A blank, "=", two quotes, and at most "&quot;" for each byte of the value.
    return name.size() + 4 + value.size() * 6;
}

char* XmlDoc::WriteNewAttributeText(std::string_view name, std::string_view value, char* out, bool& cutLead) {
    *out++ = ' ';
    out = std::copy(name.begin(), name.end(), out);
    *out++ = '=';
    *out++ = '"';
    cutLead = Escape(value, true, false,
                     [&](std::string_view piece) { out = std::copy(piece.begin(), piece.end(), out); });
    *out++ = '"';
    return out;
}

std::size_t XmlDoc::StartTagRoom(ElementIndex index) const {
    return std::min<std::size_t>(ElementRecord::MaxStartTagLength - m_elements[index].StartTagLength(),
                                 std::size_t{UINT32_MAX} - m_text.size());
}

bool XmlDoc::InsertNewAttributes(ElementIndex index, std::string_view attributes) {
    if ((m_flags & DocFlags::StreamRead) != 0 || !IsElement(index) || m_nodeKind != NodeKind::Element ||
        attributes.size() > StartTagRoom(index)) {
        return false;
    }
    ElementRecord& record = m_elements[index];
    // Right after the tag's last token: where its attributes end, at the "/>" or the ">".
    const std::size_t end = record.AttributesEnd();
    const std::size_t length = m_text.size() + attributes.size();
    if (length > m_text.capacity()) {
        m_text.reserve(length + length / 2 + 128);
    }
    m_text.insert(end, attributes);
    const auto delta = static_cast<std::uint32_t>(attributes.size());
    record.SetTagLengths(record.StartTagLength() + delta, record.EndTagLength());
    record.length += delta;
    ShiftAfterChange(index, delta, true);
    return true;
}

bool XmlDoc::SpliceAttribute(ElementIndex index, std::size_t replaceBegin, std::size_t replaceEnd,
                             AttributeHead head, std::string_view name, std::string_view value,
                             bool keepReferences) {
    ElementRecord& record = m_elements[index];
    // The escaped value is measured first and then written in place.
    std::size_t escapedLength = 0;
    Escape(value, true, keepReferences, [&](std::string_view piece) { escapedLength += piece.size(); });
    const std::size_t headLength = head == AttributeHead::BlankNameEquals ? name.size() + 2
                                   : head == AttributeHead::Equals        ? 1
                                                                          : 0;
    const std::size_t inserted = headLength + escapedLength + 2;
    const std::size_t removed = replaceEnd - replaceBegin;
    const auto delta = static_cast<std::int64_t>(inserted) - static_cast<std::int64_t>(removed);
    const std::int64_t startTagLength = std::int64_t{record.StartTagLength()} + delta;
    if (startTagLength > ElementRecord::MaxStartTagLength ||
        static_cast<std::int64_t>(m_text.size()) + delta > std::int64_t{UINT32_MAX}) {
        return false;
    }
    const std::size_t length = m_text.size() - removed + inserted;
    if (length > m_text.capacity()) {
        m_text.reserve(length + length / 2 + 128);
    }
    m_text.replace(replaceBegin, removed, inserted, '"');
    char* at = m_text.data() + replaceBegin;
    if (head == AttributeHead::BlankNameEquals) {
        *at++ = ' ';
        at = std::copy(name.begin(), name.end(), at);
    }
    if (head != AttributeHead::None) {
        *at++ = '=';
    }
    ++at; // the opening quote
    Escape(value, true, keepReferences,
           [&](std::string_view piece) { at = std::copy(piece.begin(), piece.end(), at); });
    record.SetTagLengths(static_cast<std::uint32_t>(startTagLength), record.EndTagLength());
    record.length = static_cast<std::uint32_t>(std::int64_t{record.length} + delta);
    ShiftAfterChange(index, delta, true);
    return true;
}
