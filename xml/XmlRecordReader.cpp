/*
 * Reads the records of an XML document, elements of one name at one level, into strings the caller
 * has bound to attribute names. A caller loads the document, walks down with SelectPath, names the
 * records, binds its variables and then calls NextRecord until it returns false. The record names,
 * bindings and entered marks are stacks with one entry for each level entered, kept in step with
 * m_level and the cursor of m_doc, so their last entries exist only while m_level is not 0.
 */
#include "xml/XmlRecordReader.h"

#include "AttributeScan.h"
#include "NameMatch.h"

#include <limits>

namespace {

constexpr unsigned kDeepestLevel = std::numeric_limits<std::uint8_t>::max();

} // namespace

bool XmlRecordReader::Load(const char* path) {
    return m_doc.LoadFromFile(path);
}

// The level limit is tested before the document's cursor moves, so a refused entry leaves cursor
// and stacks in agreement.
bool XmlRecordReader::EnterElement() {
    if (m_level == kDeepestLevel || !m_doc.Enter()) {
        return false;
    }
    ++m_level;
    m_recordNames.emplace_back();
    m_bindings.emplace_back();
    m_entered.push_back(true);
    return true;
}

bool XmlRecordReader::LeaveElement() {
    if (m_level == 0 || !m_doc.Leave()) {
        return false;
    }
    --m_level;
    m_recordNames.pop_back();
    m_bindings.pop_back();
    m_entered.pop_back();
    return true;
}

bool XmlRecordReader::SelectPath(std::string_view path) {
    if (!path.empty()) {
        path.remove_prefix(1); // paths are written with a leading "/"
    }
    bool allFound = true;
    while (true) {
        const std::size_t slash = path.find('/');
        const std::string step(path.substr(0, slash));
        bool entered = false;
        if (m_doc.FindSibling(step.c_str())) {
            entered = EnterElement();
        } else if (m_doc.FindChild(step.c_str())) {
            // The cursor stands on the child among its siblings: one enter reaches its level, a
            // second goes inside it, so that its records are read as for a step found at its level.
            entered = EnterElement() && EnterElement();
        } else {
            // A missing step still goes into the element the cursor stands on, and the remaining
            // steps are tried from there, but the result stays false.
            allFound = false;
            entered = EnterElement();
        }
        if (!entered) {
            return false;
        }
        if (slash == std::string_view::npos) {
            return allFound;
        }
        path.remove_prefix(slash + 1);
    }
}

bool XmlRecordReader::SetRecordName(std::string_view name) {
    if (m_level == 0 || m_recordNames.back() == name) {
        return false;
    }
    m_doc.RewindLevel();
    m_recordNames.back() = name;
    // Cleared because the cursor is already at the level of the records: NextRecord must search
    // here, not leave first.
    m_entered.back() = false;
    return true;
}

bool XmlRecordReader::BindString(std::string_view name, std::string& variable) {
    if (m_level == 0) {
        return false;
    }
    Bindings& bindings = m_bindings.back();
    const auto [at, added] =
        bindings.byName.try_emplace(std::string(name), Binding{BindingKind::Text, &variable, {}});
    // The position in byName is also the position in inOrder: with "b" and "d" bound, adding "c"
    // gives distance 1 and puts it between them. A name already bound keeps its first variable.
    if (added) {
        at->second.lookupName = at->first.c_str();
        bindings.inOrder.insert(bindings.inOrder.begin() + std::distance(bindings.byName.begin(), at),
                                &at->second);
    }
    return added;
}

// An empty value leaves the variable as it was, and so does an absent attribute, which never gets
// here. After a record with x="5", one without x still shows "5" unless the caller resets it.
bool XmlRecordReader::Fill(const Binding& binding, std::string_view raw) {
    switch (binding.kind) {
    case BindingKind::Text: {
        if (raw.empty()) {
            return true;
        }
        auto& text = *static_cast<std::string*>(binding.target);
        // Only trimming can make a value decode to nothing.
        if ((m_doc.Flags() & (DocFlags::SpaceTrim | DocFlags::SpaceCollapse)) == 0) {
            text.clear();
            XmlDoc::AppendAttributeValue(raw, m_doc.Flags(), text);
        } else {
            // Decoded aside first, so that a value trimmed to nothing does not wipe the variable.
            m_decoded.clear();
            XmlDoc::AppendAttributeValue(raw, m_doc.Flags(), m_decoded);
            if (!m_decoded.empty()) {
                text = m_decoded;
            }
        }
        return true;
    }
    }
    return false;
}

bool XmlRecordReader::NextRecord() {
    if (m_level == 0) {
        return false;
    }
    if (m_entered.back() && !LeaveElement()) {
        return false;
    }
    // Leaving may have brought the level to 0, where the stacks have no last entry.
    if (m_level == 0 || !m_doc.FindSibling(m_recordNames.back().c_str())) {
        return false;
    }
    m_entered.back() = true;
    // One reading of the start tag finds the value of every binding, each the first attribute of its
    // name; they are filled afterwards in the order of their names, as reading one by one would.
    const std::vector<const Binding*>& bindings = m_bindings.back().inOrder;
    const std::string_view text = m_doc.Text();
    const ElementRecord& record = m_doc.Record(m_doc.CurrentIndex());
    const bool caseBlind = (m_doc.Flags() & DocFlags::CaseBlind) != 0;
    // A null data pointer marks a binding not yet found. An attribute written as x="" yields an
    // empty view with a non-null pointer, so it counts as found.
    m_found.assign(bindings.size(), {});
    std::size_t unfound = bindings.size();
    if (unfound != 0) {
        AttributeScan::Scan(text, record.start, record.AttributesEnd(),
                            [&](std::string_view written, const AttributeScan::Location& at) {
                                for (std::size_t i = 0; i < bindings.size(); ++i) {
                                    if (m_found[i].data() == nullptr &&
                                        NameMatch::Matches(written, bindings[i]->lookupName, caseBlind)) {
                                        m_found[i] = text.substr(at.valueBegin, at.valueEnd - at.valueBegin);
                                        --unfound;
                                    }
                                }
                                return unfound != 0;
                            });
    }
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        if (m_found[i].data() != nullptr && !Fill(*bindings[i], m_found[i])) {
            return false;
        }
    }
    // Going inside lets nested records be read next; the new level is marked entered, so the
    // following call leaves it before searching on.
    return EnterElement();
}
