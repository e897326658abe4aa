#pragma once

#include <span>
#include <string_view>

// Encoding names as XML declarations and HTML meta tags give them, and the code pages they stand for.

namespace Encoding {

inline constexpr int kUnknownCodePage = -1;
inline constexpr int kAnsiCodePage = 0;
inline constexpr int kUtf16 = 1200; // little-endian 16-bit units
inline constexpr int kUtf8 = 65001;
inline constexpr int kUtf32Units = 65005; // the engine's own number for 32-bit units

struct EncodingName {
    std::string_view name; // lower case
    int codePage;
};

// The names the engine knows.
std::span<const EncodingName> EncodingNames();

// The code page of an encoding name: 0 (the ANSI code page) for an empty name, 65005 for a name
// that begins with "UTF-32" in capitals, else the table's entry for the name folded to lower case;
// kUnknownCodePage for names not in the table and for names of 100 bytes or more.
int CodePageForName(std::string_view name);

// Whether text in the one encoding must be converted to be in the other. An unknown name never
// causes a conversion.
bool EncodingsDiffer(std::string_view a, std::string_view b);

} // namespace Encoding
