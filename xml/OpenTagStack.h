#pragma once

#include "CharScan.h"
#include "xml/ElementRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The elements open at the current point of a parse, innermost last, and the search for the one an
// end tag closes. The search compares from the innermost entry outward; a text that keeps the stack
// deep and its end tags unmatched would make that quadratic, so after a budget of comparisons the
// stack answers from an index by name instead, with the same answers.
class OpenTagStack {
public:
    struct Entry {
        ElementIndex element;
        std::uint32_t nameBegin;
        std::uint32_t nameLength;
        // Its last child so far (0: none yet), kept here for the parse, which links each new child
        // after it: read from the records, it would wait on two loads one after the other.
        ElementIndex lastChild;
    };

    OpenTagStack(std::string_view text, bool caseBlind);

    bool Empty() const { return m_entries.empty(); }
    std::size_t Depth() const { return m_entries.size(); }
    const Entry& operator[](std::size_t depth) const { return m_entries[depth]; }
    const Entry& Innermost() const { return m_entries.back(); }
    Entry& Innermost() { return m_entries.back(); }
    Entry& At(std::size_t depth) { return m_entries[depth]; }
    std::string_view Name(const Entry& entry) const {
        return {m_text.data() + entry.nameBegin, entry.nameLength};
    }

    void Push(const Entry& entry) {
        m_entries.push_back(entry);
        if (m_indexed) {
            Index(m_entries.size() - 1);
        }
    }
    // Drops every entry from depth on.
    void PopTo(std::size_t depth) {
        if (m_indexed) {
            Unindex(depth);
        }
        m_entries.resize(depth);
    }
    // What FindClosed answers when the end tag closes no entry.
    static constexpr std::size_t NoneClosed = static_cast<std::size_t>(-1);

    // The depth of the innermost entry that the end tag's name closes, or NoneClosed. Most end tags
    // close the innermost entry and have its very name: that is answered here. (A plain number, not
    // an optional: the parse loop reads the answer right after it is stored, and an optional's two
    // parts, stored apart and read as one, stall that read.)
    std::size_t FindClosed(std::string_view endTagName) {
        if (!m_indexed && !m_entries.empty() && SameName(Name(m_entries.back()), endTagName)) {
            return m_entries.size() - 1;
        }
        return Search(endTagName);
    }

private:
    // Whether two names in the text are the same bytes.
    bool SameName(std::string_view a, std::string_view b) const {
        return a.size() == b.size() &&
               CharScan::SameBytes(a.data(), b.data(), a.size(), m_text.data() + m_text.size());
    }
    std::size_t Search(std::string_view endTagName);
    // Comparisons allowed before the index by name is built.
    static constexpr std::size_t ScanBudget = 1 << 20;

    std::vector<std::string> KeysOf(std::string_view name) const;
    std::string Key(std::string_view name) const;
    void Index(std::size_t depth);
    // Takes the entries from depth on out of the index by name.
    void Unindex(std::size_t depth);

    std::string_view m_text;
    bool m_caseBlind;
    std::vector<Entry> m_entries;
    std::size_t m_budget = ScanBudget;
    bool m_indexed = false;
    // Each key an entry's name answers to, with the depths of the entries that answer, innermost last.
    std::unordered_map<std::string, std::vector<std::size_t>> m_byKey;
};
