/*
 * Turns a document's text into an array of linked element records in one pass. SetText stores the
 * text, Parse resets the store and runs the builder, and ParseSucceeded judges the outcome from
 * record 0. That record stands for the document itself, so index 0 in a sibling or child link
 * means none. Start tags become records in document order, and the stack of open elements supplies
 * their parent and level. Faulty markup does not stop the pass: it is reported and flagged, and
 * the tree is repaired around it.
 */
#include "xml/XmlDoc.h"

#include "NodeScanner.h"
#include "OpenTagStack.h"

#include <limits>

namespace {

// Builds the index of one document in one pass over its text.
class IndexBuilder {
public:
    IndexBuilder(std::string_view text, ElementStore& elements, std::string& report, ElementIndex& nextFree,
                 bool caseBlind)
        : m_text(text), m_elements(elements), m_report(report), m_nextFree(nextFree),
          m_open(text, caseBlind) {}

    void Run();

private:
    ElementRecord& Root() { return m_elements[0]; }
    ElementIndex OpenElement() const { return m_open.Empty() ? 0 : m_open.Innermost().element; }
    // The last child so far of the element that holds depth's entry (the document's for depth 0).
    ElementIndex& LastChildAround(std::size_t depth) {
        return depth == 0 ? m_lastOutermost : m_open.At(depth - 1).lastChild;
    }
    void MarkError() {
        Root().Set(ElementFlags::IllFormed);
        m_elements[OpenElement()].Set(ElementFlags::HoldsError);
    }
    // A refused tag changes neither the links nor the stack: what follows a refused start tag
    // joins the element already open, and a refused end tag leaves its element open.
    void Refuse(std::string_view entry, std::size_t offset) {
        XmlDoc::AddReportEntry(m_report, entry, std::nullopt, 0, static_cast<std::int64_t>(offset), -1);
        MarkError();
    }
    // The report stops growing after its first 1,000 bytes, whoever adds to it.
    void AppendEntries(const std::string& entries) {
        if (!entries.empty() && m_report.size() <= XmlDoc::ReportLimit) {
            m_report += entries;
        }
    }
    void AddElement(const NodeScanner& node);
    void CloseTag(const NodeScanner& node);
    void Close(ElementIndex element, std::size_t end, std::uint32_t endTagLength);
    void Unend(std::size_t keep, std::size_t closedAt);

    std::string_view m_text;
    ElementStore& m_elements;
    std::string& m_report;
    ElementIndex& m_nextFree;
    OpenTagStack m_open;
    // The last element of the outermost level so far (0: none yet), as OpenTagStack::Entry keeps it
    // for each open element.
    ElementIndex m_lastOutermost = 0;
};

void IndexBuilder::Run() {
    NodeScanner scanner(m_text);
    while (true) {
        switch (scanner.NextMarkup(m_open.Empty() ? std::string_view() : m_open.Name(m_open.Innermost()))) {
        case ScanKind::Element:
            AddElement(scanner);
            break;
        case ScanKind::EndTag:
            CloseTag(scanner);
            break;
        case ScanKind::BadNode:
            MarkError();
            AppendEntries(scanner.Report());
            break;
        case ScanKind::EndOfText:
            Unend(0, m_text.size());
            return;
        default:
            // Comments and the like are not indexed; what a declaration passed over is still told.
            AppendEntries(scanner.Report());
            break;
        }
    }
}

void IndexBuilder::AddElement(const NodeScanner& node) {
    // The packed fields cannot hold such a tag or such a depth.
    if (node.Length() > ElementRecord::MaxStartTagLength) {
        Refuse("start_tag_too_long", node.Start());
        return;
    }
    if (m_open.Depth() > ElementRecord::MaxLevel) {
        Refuse("nesting_too_deep", node.Start());
        return;
    }
    // Growing comes before the references below are taken, as they must refer to the store after
    // it has grown. Parse asks for at least 8 records, so the added half is not zero: 8 used
    // records ask for 12.
    if (m_nextFree == m_elements.Capacity()) {
        m_elements.Grow(m_nextFree + m_nextFree / 2);
    }
    const ElementIndex index = m_nextFree++;
    const ElementIndex parentIndex = OpenElement();
    ElementRecord& record = m_elements[index];
    ElementRecord& parent = m_elements[parentIndex];
    record.start = static_cast<std::uint32_t>(node.Start());
    // Assigning the whole word also wipes any flags the slot still held.
    record.levelAndFlags = static_cast<std::uint32_t>(m_open.Depth());
    record.parent = parentIndex;
    record.firstChild = 0;
    record.next = 0;
    // Siblings are chained by next, ending in 0, while prev runs in a ring: the first child's prev
    // is the last child. With children 2 and 5, adding 7 sets next of 5 to 7, prev of 7 to 5 and
    // prev of 2 to 7.
    ElementIndex& lastSibling = LastChildAround(m_open.Depth());
    if (lastSibling != 0) {
        m_elements[lastSibling].next = index;
        record.prev = lastSibling;
        m_elements[parent.firstChild].prev = index;
    } else {
        parent.firstChild = index;
        record.prev = index;
        // The first child's prev is no real predecessor; this flag tells the two cases apart.
        record.Set(ElementFlags::FirstChild);
    }
    // This must precede the Push below: the reference may lie in the stack's vector, which Push
    // can reallocate.
    lastSibling = index;
    const auto length = static_cast<std::uint32_t>(node.Length());
    record.SetTagLengths(length, 0);
    if (node.IsEmptyElement()) {
        // Complete at once, so it does not enter the stack; an element that does gets its length
        // from Close or Unend.
        record.length = length;
        return;
    }
    const std::string_view name = node.Name();
    m_open.Push({index, static_cast<std::uint32_t>(name.data() - m_text.data()),
                 static_cast<std::uint32_t>(name.size()), 0});
}

void IndexBuilder::Close(ElementIndex element, std::size_t end, std::uint32_t endTagLength) {
    ElementRecord& record = m_elements[element];
    record.length = static_cast<std::uint32_t>(end - record.start);
    record.SetTagLengths(record.StartTagLength(), endTagLength);
}

void IndexBuilder::CloseTag(const NodeScanner& node) {
    const std::string_view name = node.Name();
    if (node.Length() > ElementRecord::MaxEndTagLength) {
        Refuse("end_tag_too_long", node.Start());
        return;
    }
    if (const std::size_t depth = m_open.FindClosed(name); depth != OpenTagStack::NoneClosed) {
        const ElementIndex matched = m_open[depth].element;
        // Entries inside the matched one are ended first, so that their children have joined it
        // before it closes. With a, b and c open at depths 0 to 2, an end tag for a calls Unend
        // with 1, and b and c both end up as children of a.
        if (depth + 1 < m_open.Depth()) {
            Unend(depth + 1, node.Start() + 1);
            Root().Set(ElementFlags::IllFormed);
        }
        Close(matched, node.Start() + node.Length(), static_cast<std::uint32_t>(node.Length()));
        m_open.PopTo(depth);
        return;
    }
    XmlDoc::AddReportEntry(m_report, "lone_end_tag", name, 0, static_cast<std::int64_t>(node.Start()), -1);
    MarkError();
}

// Every open element from depth keep on is closed by something further out (or by the end of the text,
// at closedAt): each loses its children to the level around it.
void IndexBuilder::Unend(std::size_t keep, std::size_t closedAt) {
    // When nothing is left open, keep equals the depth, and reading the entry at keep further down
    // would go past the stack.
    if (keep >= m_open.Depth()) {
        return;
    }
    for (std::size_t depth = m_open.Depth(); depth-- > keep;) {
        const OpenTagStack::Entry& open = m_open[depth];
        ElementRecord& record = m_elements[open.element];
        record.Set(ElementFlags::NoEndTag);
        record.length = record.StartTagLength();
        record.SetTagLengths(record.StartTagLength(), 0);
        // Going from the innermost outward lets the flag climb: each parent receives it before its
        // own turn, until it rests on an element that stays open or on the document.
        if (record.Has(ElementFlags::HoldsError)) {
            record.Clear(ElementFlags::HoldsError);
            m_elements[record.parent].Set(ElementFlags::HoldsError);
        }
        XmlDoc::AddReportEntry(m_report, "unended_start_tag", m_text.substr(open.nameBegin, open.nameLength),
                               0, static_cast<std::int64_t>(record.start),
                               static_cast<std::int64_t>(closedAt));
    }
    // The children of all of them move up at once, in document order, so each moves only once: the
    // outermost is followed by its children, the next one (its last child) by its own, and so on.
    const ElementIndex outermost = m_open[keep].element;
    const ElementIndex parent = m_elements[outermost].parent;
    ElementIndex tail = outermost;
    // Each open element is the last child of the one outside it, so the lists can be spliced at
    // the tail. With a holding b, b holding x and c, and c holding y, the tail goes a, b, c, y and
    // the level reads a, b, x, c, y.
    for (std::size_t depth = keep; depth < m_open.Depth(); ++depth) {
        ElementRecord& record = m_elements[m_open[depth].element];
        const ElementIndex first = record.firstChild;
        if (first == 0) {
            continue;
        }
        ElementRecord& firstRecord = m_elements[first];
        // The ring gives the last child without a walk; it must be read before prev is overwritten
        // below.
        const ElementIndex last = firstRecord.prev;
        m_elements[tail].next = first;
        firstRecord.prev = tail;
        firstRecord.Clear(ElementFlags::FirstChild);
        record.firstChild = 0;
        tail = last;
    }
    m_elements[tail].next = 0;
    // Closes the ring again and, with the next line, records the new last child; otherwise the
    // next sibling would be linked after the wrong element.
    m_elements[m_elements[parent].firstChild].prev = tail;
    LastChildAround(keep) = tail;
    for (ElementIndex moved = m_elements[outermost].next; moved != 0; moved = m_elements[moved].next) {
        m_elements[moved].parent = parent;
    }
    m_open.PopTo(keep);
    Root().Set(ElementFlags::IllFormed);
}

} // namespace

bool XmlDoc::SetText(const char* text) {
    if ((m_flags & (DocFlags::StreamRead | DocFlags::StreamWrite)) != 0) {
        return false;
    }
    if (text == nullptr) {
        std::string().swap(m_text);
        m_elements.Release();
        m_report.clear();
        return Parse();
    }
    return SetText(std::string_view(text));
}

bool XmlDoc::SetText(std::string_view text) {
    if ((m_flags & (DocFlags::StreamRead | DocFlags::StreamWrite)) != 0) {
        return false;
    }
    m_text.assign(text);
    // Parse only adds to the report, so entries about the former text must go first.
    m_report.clear();
    return Parse();
}

bool XmlDoc::Parse() {
    RewindLevel();
    m_parentIndex = 0;
    m_nextFree = 1;
    // Offsets and lengths are 32-bit: a longer text cannot be indexed.
    const bool tooLong = m_text.size() > std::numeric_limits<std::uint32_t>::max();
    // A first guess of one element per 64 bytes, plus 8: a text of 6,400 bytes reserves 108
    // records.
    const auto wanted = static_cast<ElementIndex>(tooLong ? 8 : m_text.size() / 64 + 8);
    m_elements.Reserve(wanted);
    m_elements[0] = ElementRecord{};
    // Reporting parses the report, which starts out empty. Without this return an empty text would
    // be reported as having no root, and AddReportEntry and Parse would call each other without
    // end.
    if (m_text.empty()) {
        return ParseSucceeded();
    }
    if (tooLong) {
        AddReportEntry(m_report, "text_too_long", std::nullopt, ReportBits::Length,
                       static_cast<std::int64_t>(m_text.size()), -1);
        m_elements[0].Set(ElementFlags::IllFormed);
        return ParseSucceeded();
    }
    IndexBuilder(m_text, m_elements, m_report, m_nextFree, (m_flags & DocFlags::CaseBlind) != 0).Run();
    ElementRecord& document = m_elements[0];
    document.length = static_cast<std::uint32_t>(m_text.size());
    // Neither a missing root nor a second one sets IllFormed; ParseSucceeded rejects both by
    // looking at the links.
    if (m_nextFree == 1) {
        AddReportEntry(m_report, "no_root_element", std::nullopt, 0, -1, -1);
    } else {
        document.firstChild = 1;
        if (m_elements[1].next != 0) {
            AddReportEntry(m_report, "root_has_sibling", std::nullopt, 0, -1, -1);
        }
    }
    RewindLevel();
    m_parentIndex = 0;
    return ParseSucceeded();
}

bool XmlDoc::ParseSucceeded() const {
    // With StreamWrite any outcome passes, with StreamRead only IllFormed counts, and otherwise
    // there must also be exactly one outermost element.
    if ((m_flags & DocFlags::StreamWrite) != 0) {
        return true;
    }
    const ElementRecord& document = m_elements[0];
    if ((m_flags & DocFlags::StreamRead) != 0) {
        return !document.Has(ElementFlags::IllFormed);
    }
    return m_elements.Capacity() > 0 && !document.Has(ElementFlags::IllFormed) && document.firstChild != 0 &&
           m_elements[document.firstChild].next == 0;
}
