#include "xml/XmlDoc.h"

#include "AttributeScan.h"
#include "CharScan.h"
#include "NameMatch.h"

#include <cstring>

XmlDoc::XmlDoc() {
    Parse();
}

bool XmlDoc::NameMatches(std::string_view nameInText, std::string_view given) const {
    return NameMatch::Matches(nameInText, given, (m_flags & DocFlags::CaseBlind) != 0);
}

std::string_view XmlDoc::ElementName(ElementIndex index) const {
    if (!IsElement(index)) {
        return {};
    }
    const std::string_view text(m_text);
    const std::size_t begin = CharScan::SkipWhitespace(text, std::size_t{m_elements[index].start} + 1);
    if (begin >= text.size()) {
        return {};
    }
    const CharScan::LeadBytes& lead = CharScan::LeadBytes::OfAnsiCodePage();
    std::size_t end = CharScan::FindIn(text, begin, CharScan::NameEnd, lead);
    if (end == begin) {
        end = begin + 1;
    }
    return text.substr(begin, end - begin);
}

ElementIndex XmlDoc::FindAmong(ElementIndex first, std::string_view name, bool anyName) const {
    for (ElementIndex candidate = first; IsElement(candidate); candidate = m_elements[candidate].next) {
        if (anyName || NameMatches(ElementName(candidate), name)) {
            return candidate;
        }
    }
    return 0;
}

bool XmlDoc::FindSibling(const char* name) {
    if ((m_flags & DocFlags::StreamWrite) != 0 || m_elements.Capacity() == 0) {
        return false;
    }
    const NameMatch::Search search = NameMatch::ParseGivenName(name);
    if (search == NameMatch::Search::Nothing) {
        return false;
    }
    const ElementIndex first =
        m_currentIndex != 0 ? m_elements[m_currentIndex].next : m_elements[m_parentIndex].firstChild;
    // A null name is a search for any name (ParseGivenName, which the analyzer does not see into), so
    // it never reaches the string view.
    // NOLINTNEXTLINE(clang-analyzer-core.NonNullParamChecker)
    const std::string_view wanted = search == NameMatch::Search::Name ? name : "";
    const ElementIndex found = FindAmong(first, wanted, search == NameMatch::Search::Any);
    if (found == 0) {
        return false;
    }
    m_currentIndex = found;
    m_parentIndex = m_elements[found].parent;
    m_childIndex = 0;
    m_nodeKind = NodeKind::Element;
    m_nodeOffset = m_nodeLength = 0;
    return true;
}

bool XmlDoc::FindChild(const char* name) {
    if ((m_flags & (DocFlags::StreamRead | DocFlags::StreamWrite)) != 0) {
        return false;
    }
    if (m_currentIndex == 0) {
        FindSibling(nullptr);
    }
    // With no element at the walked level there is no element whose children could be searched;
    // searching the document's own children instead would jump the cursor out of the walked level.
    if (m_currentIndex == 0) {
        return false;
    }
    const NameMatch::Search search = NameMatch::ParseGivenName(name);
    if (search == NameMatch::Search::Nothing) {
        return false;
    }
    const ElementIndex first =
        m_childIndex != 0 ? m_elements[m_childIndex].next : m_elements[m_currentIndex].firstChild;
    // A null name is a search for any name (ParseGivenName, which the analyzer does not see into), so
    // it never reaches the string view.
    // NOLINTNEXTLINE(clang-analyzer-core.NonNullParamChecker)
    const std::string_view wanted = search == NameMatch::Search::Name ? name : "";
    const ElementIndex found = FindAmong(first, wanted, search == NameMatch::Search::Any);
    if (found == 0) {
        return false;
    }
    m_childIndex = found;
    m_currentIndex = m_elements[found].parent;
    m_parentIndex = m_elements[m_currentIndex].parent;
    if (m_currentIndex != 0) {
        m_nodeKind = NodeKind::Element;
    }
    return true;
}

bool XmlDoc::Enter() {
    if (m_currentIndex == 0 || m_nodeKind != NodeKind::Element) {
        return false;
    }
    m_parentIndex = m_currentIndex;
    m_currentIndex = m_childIndex;
    m_childIndex = 0;
    m_nodeOffset = m_nodeLength = 0;
    m_nodeKind = m_currentIndex != 0 ? NodeKind::Element : NodeKind::None;
    return true;
}

bool XmlDoc::Leave() {
    if (m_parentIndex == 0) {
        return false;
    }
    m_childIndex = m_currentIndex;
    m_currentIndex = m_parentIndex;
    m_parentIndex = m_elements[m_currentIndex].parent;
    m_nodeOffset = m_nodeLength = 0;
    m_nodeKind = NodeKind::Element;
    return true;
}

void XmlDoc::RewindLevel() {
    m_currentIndex = 0;
    m_childIndex = 0;
    m_nodeKind = NodeKind::None;
    m_nodeOffset = m_nodeLength = 0;
}

std::string XmlDoc::ReadAttribute(ElementIndex index, const char* name) const {
    // The cursor never stands on a node other than an element, so only elements carry attributes here.
    if (name == nullptr || !IsElement(index) || m_nodeKind != NodeKind::Element) {
        return {};
    }
    const ElementRecord& record = m_elements[index];
    const AttributeScan::Location found = AttributeScan::Find(m_text, record.start, record.AttributesEnd(),
                                                              name, (m_flags & DocFlags::CaseBlind) != 0);
    if (found.kind == AttributeScan::Location::Kind::Absent) {
        return {};
    }
    std::string value;
    AppendAttributeValue(std::string_view(m_text).substr(found.valueBegin, found.valueEnd - found.valueBegin),
                         m_flags, value);
    return value;
}

void XmlDoc::AppendAttributeValue(std::string_view raw, std::uint32_t flags, std::string& out) {
    if (raw.empty()) {
        return;
    }
    // Most values hold no reference and no line break: with whitespace kept, they read as written. A
    // byte search suffices, since an "&" or CR that is a trail byte only sends the value the long way.
    if ((flags & (DocFlags::SpaceTrim | DocFlags::SpaceCollapse)) == 0 &&
        std::memchr(raw.data(), '&', raw.size()) == nullptr &&
        std::memchr(raw.data(), '\r', raw.size()) == nullptr) {
        out.append(raw);
        return;
    }
    if (raw.find("\r\n") == std::string_view::npos) {
        AppendDecoded(raw, flags, out);
        return;
    }
    // Earlier writers put a value's line breaks into the file as they were, through a stream in text
    // mode that made each LF a CR LF: reading each CR LF as LF gives back the value they were given.
    std::string lines;
    lines.reserve(raw.size());
    std::size_t pos = 0;
    for (std::size_t end; (end = raw.find("\r\n", pos)) != std::string_view::npos; pos = end + 1) {
        lines.append(raw.substr(pos, end - pos));
    }
    lines.append(raw.substr(pos));
    AppendDecoded(lines, flags, out);
}
