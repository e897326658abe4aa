#pragma once

#include <string_view>

namespace NameMatch {

// Whether a name in the text matches a given name: the given name holds the same bytes and ends right
// after them (at its end or at one of blank / = [ ]). Case-blind comparison folds ASCII letters, but
// only until a pair of equal bytes of 0x80 or more has been passed, so trail bytes are never folded.
bool Matches(std::string_view nameInText, std::string_view given, bool caseBlind);

// What a name given to a search asks for: any element, the elements the name matches, or nothing.
enum class Search { Any, Name, Nothing };

// Checks a given name against the grammar of names and paths; null or empty matches anything, a name
// outside the grammar and an absolute or anywhere path find nothing.
Search ParseGivenName(const char* given);

} // namespace NameMatch
