/*
 * Decides whether a name read from a text fits a given name, and classifies given names by what a
 * search for them can find. ParseGivenName walks the given name through a GrammarReader, whose
 * position only moves forward; the first failed check settles the result, so nothing is ever
 * rewound. MatchesFolding compares raw bytes and leaves the grammar unchecked.
 */
#include "NameMatch.h"

#include "CharScan.h"

namespace NameMatch {

namespace {

bool IsAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

unsigned char Fold(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// Given-name end: blank / = [ ]
constexpr CharScan::ByteClass StepEnd{" /=[]", false};

class GrammarReader {
public:
    explicit GrammarReader(std::string_view text)
        : m_text(text), m_lead(CharScan::LeadBytes::OfAnsiCodePage()) {}

    bool AtEnd() const { return m_pos == m_text.size(); }
    bool Take(char c) {
        if (!AtEnd() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // A run of name characters; false when it would be empty.
    bool Name() {
        // The lead bytes go along because a trail byte can have the value of "[" or "]" and must
        // not end the name.
        const std::size_t end = CharScan::FindIn(m_text, m_pos, StepEnd, m_lead);
        if (end == m_pos) {
            return false;
        }
        m_pos = end;
        return true;
    }
    // The inside of a predicate up to its "]".
    bool Predicate() {
        if (AtEnd()) {
            return false;
        }
        const char c = m_text[m_pos];
        // Digits must run right up to the "]": "[12]" passes, "[1x]" fails. A leading 0 is read as
        // a name instead.
        if (c >= '1' && c <= '9') {
            while (!AtEnd() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
                ++m_pos;
            }
        } else if (Take('@')) {
            if (!Name()) {
                return false;
            }
            if (Take('=') && !Value()) {
                return false;
            }
        } else if (!Name()) {
            return false;
        }
        return Take(']');
    }

private:
    bool Value() {
        if (AtEnd()) {
            return false;
        }
        const char quote = m_text[m_pos];
        if (quote == '"' || quote == '\'') {
            const std::size_t close = CharScan::FindByte(m_text, m_pos + 1, quote, m_lead);
            if (close == m_text.size()) {
                return false;
            }
            m_pos = close + 1;
            return true;
        }
        // An unquoted value may be empty, as in "[@b=]". Without a "]" the position lands at the
        // end of the text, and the Take(']') in Predicate fails.
        m_pos = CharScan::FindByte(m_text, m_pos, ']', m_lead);
        return true;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    const CharScan::LeadBytes& m_lead;
};

} // namespace

bool MatchesFolding(std::string_view nameInText, std::string_view given) {
    const std::size_t n = nameInText.size();
    if (given.size() < n) {
        return false;
    }
    bool folding = true;
    for (std::size_t i = 0; i < n; ++i) {
        const auto a = static_cast<unsigned char>(nameInText[i]);
        const auto b = static_cast<unsigned char>(given[i]);
        if (a == b) {
            // With 0x81 0x61 against 0x81 0x41, the equal first bytes end folding, so the
            // differing second bytes fail although they look like "a" and "A".
            if (a >= 0x80) {
                folding = false;
            }
        } else if (!folding || !IsAsciiLetter(a) || !IsAsciiLetter(b) || Fold(a) != Fold(b)) {
            return false;
        }
    }
    return EndsGivenName(given, n);
}

Search ParseGivenName(const char* given) {
    if (given == nullptr || *given == '\0') {
        return Search::Any;
    }
    const std::string_view text(given);
    // Absolute and anywhere paths are accepted by the grammar but never find anything.
    if (text.front() == '/') {
        return Search::Nothing;
    }
    GrammarReader reader(text);
    while (true) {
        // Each pass reads one step with at most one predicate. "a/" and "a//b" fail here on an
        // empty name, "a[1][2]" at the check for "/" below.
        if (!reader.Name() || (reader.Take('[') && !reader.Predicate())) {
            return Search::Nothing;
        }
        if (reader.AtEnd()) {
            return Search::Name;
        }
        if (!reader.Take('/')) {
            return Search::Nothing;
        }
        // An attribute can only be the last step: "a/@b" is accepted, "a/@b/c" is not.
        if (reader.Take('@')) {
            return reader.Name() && reader.AtEnd() ? Search::Name : Search::Nothing;
        }
    }
}

} // namespace NameMatch
