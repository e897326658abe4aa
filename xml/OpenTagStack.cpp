#include "OpenTagStack.h"

#include "NameMatch.h"

OpenTagStack::OpenTagStack(std::string_view text, bool caseBlind) : m_text(text), m_caseBlind(caseBlind) {
    m_entries.reserve(7);
}

// An end-tag name matches an entry exactly when it equals, after this folding, the entry's name up to
// its end or up to one of blank / = [ ]: letters fold only before the first byte of 0x80 or more.
std::string OpenTagStack::Key(std::string_view name) const {
    std::string key(name);
    if (m_caseBlind) {
        for (char& c : key) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                break;
            }
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
    }
    return key;
}

std::vector<std::string> OpenTagStack::KeysOf(std::string_view name) const {
    std::vector<std::string> keys{Key(name)};
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == ' ' || c == '/' || c == '=' || c == '[' || c == ']') {
            keys.push_back(Key(name.substr(0, i)));
        }
    }
    return keys;
}

void OpenTagStack::Index(std::size_t depth) {
    for (std::string& key : KeysOf(Name(m_entries[depth]))) {
        std::vector<std::size_t>& depths = m_byKey[std::move(key)];
        if (depths.empty() || depths.back() != depth) {
            depths.push_back(depth);
        }
    }
}

void OpenTagStack::Unindex(std::size_t depth) {
    for (std::size_t at = m_entries.size(); at-- > depth;) {
        for (const std::string& key : KeysOf(Name(m_entries[at]))) {
            const auto found = m_byKey.find(key);
            if (found != m_byKey.end() && !found->second.empty() && found->second.back() == at) {
                found->second.pop_back();
            }
        }
    }
}

std::size_t OpenTagStack::Search(std::string_view endTagName) {
    if (m_indexed) {
        const auto found = m_byKey.find(Key(endTagName));
        if (found == m_byKey.end() || found->second.empty()) {
            return NoneClosed;
        }
        return found->second.back();
    }
    for (std::size_t depth = m_entries.size(); depth-- > 0;) {
        const std::string_view name = Name(m_entries[depth]);
        // Equal names match however the comparison is asked; only others need it.
        if (SameName(name, endTagName) || NameMatch::Matches(endTagName, name, m_caseBlind)) {
            return depth;
        }
        if (--m_budget == 0) {
            m_indexed = true;
            for (std::size_t at = 0; at < m_entries.size(); ++at) {
                Index(at);
            }
            return Search(endTagName);
        }
    }
    return NoneClosed;
}
