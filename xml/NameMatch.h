#pragma once

#include <cstddef>
#include <string_view>

namespace NameMatch {

// Whether the given name ends after its first n bytes: at its end or at one of blank / = [ ].
inline bool EndsGivenName(std::string_view given, std::size_t n) {
    if (n == given.size()) {
        return true;
    }
    const char c = given[n];
    return c == ' ' || c == '/' || c == '=' || c == '[' || c == ']';
}

// Whether a name in the text matches a given name: the given name holds the same bytes and ends right
// after them (at its end or at one of blank / = [ ]). Case-blind comparison folds ASCII letters, but
// only until a pair of equal bytes of 0x80 or more has been passed, so trail bytes are never folded.
bool MatchesFolding(std::string_view nameInText, std::string_view given);
// MatchesFolding when caseBlind, else byte for byte (inline: every scan of names asks it).
inline bool Matches(std::string_view nameInText, std::string_view given, bool caseBlind) {
    if (caseBlind) {
        return MatchesFolding(nameInText, given);
    }
    // The first bytes compared before the call to compare the rest: names mostly differ there.
    return given.size() >= nameInText.size() && (nameInText.empty() || nameInText.front() == given.front()) &&
           given.starts_with(nameInText) && EndsGivenName(given, nameInText.size());
}

// What a name given to a search asks for: any element, the elements the name matches, or nothing.
enum class Search { Any, Name, Nothing };

// Checks a given name against the grammar of names and paths; null or empty matches anything, a name
// outside the grammar and an absolute or anywhere path find nothing.
Search ParseGivenName(const char* given);

} // namespace NameMatch
