#pragma once

#include <cstdint>
#include <string_view>

namespace NamedReferences {

// The code point of a character entity name, already folded to lower case; 0 for an unknown name.
// Names that differ from another only in letter case yield the form with a capital letter.
std::uint32_t Lookup(std::string_view foldedName);

} // namespace NamedReferences
