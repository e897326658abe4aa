#pragma once

#include <cstdint>
#include <string_view>

namespace NamedReferences {

// The code point of a character entity name, already folded to lower case; 0 for an unknown name.
// Of two names that differ only in letter case, the one written in small letters (eacute) names the
// small letter, any other spelling of it (Eacute, EACUTE) the capital.
std::uint32_t Lookup(std::string_view foldedName, bool writtenInSmallLetters);

} // namespace NamedReferences
