#pragma once

#include "xml/ElementRecord.h"

#include <cstddef>
#include <cstdint>
#include <optional>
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
    };

    OpenTagStack(std::string_view text, bool caseBlind);

    bool Empty() const { return m_entries.empty(); }
    std::size_t Depth() const { return m_entries.size(); }
    const Entry& operator[](std::size_t depth) const { return m_entries[depth]; }
    const Entry& Innermost() const { return m_entries.back(); }
    std::string_view Name(const Entry& entry) const {
        return m_text.substr(entry.nameBegin, entry.nameLength);
    }

    void Push(const Entry& entry) {
        m_entries.push_back(entry);
        if (m_indexed) {
            Index(m_entries.size() - 1);
        }
    }
    // Drops every entry from depth on.
    void PopTo(std::size_t depth);
    // The depth of the innermost entry that the end tag's name closes. Most end tags close the
    // innermost entry and have its very name: that is answered here.
    std::optional<std::size_t> FindClosed(std::string_view endTagName) {
        if (!m_indexed && !m_entries.empty() && SameBytes(Name(m_entries.back()), endTagName)) {
            return m_entries.size() - 1;
        }
        return Search(endTagName);
    }

private:
    // Names are short: a loop of our own beats a call to the library's comparison.
    static bool SameBytes(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }
    std::optional<std::size_t> Search(std::string_view endTagName);
    // Comparisons allowed before the index by name is built.
    static constexpr std::size_t ScanBudget = 1 << 20;

    std::vector<std::string> KeysOf(std::string_view name) const;
    std::string Key(std::string_view name) const;
    void Index(std::size_t depth);

    std::string_view m_text;
    bool m_caseBlind;
    std::vector<Entry> m_entries;
    std::size_t m_budget = ScanBudget;
    bool m_indexed = false;
    // Each key an entry's name answers to, with the depths of the entries that answer, innermost last.
    std::unordered_map<std::string, std::vector<std::size_t>> m_byKey;
};
