#pragma once

#include <string_view>

// Converting text between the encodings that names stand for (see EncodingNames.h): code pages,
// UTF-16 little-endian units, UTF-8 and the engine's own 32-bit units.

namespace Encoding {

struct Converted {
    int length = 0; // units written, or needed when there was no output buffer
    // A character had no equivalent, or bytes could not be decoded, and the default character stands
    // for them: the text does not convert back to the source.
    bool usedDefault = false;
    // A character the target lacks was written as a similar one ("best fit", é as e), or usedDefault:
    // the text reads as near as the target allows but does not convert back to the source. Asked only
    // where the system can tell (see Text::CanReportDefaultUse).
    bool inexact = false;
};

// Bytes in one unit of text in the encoding: 2 for UTF-16, 4 for 32-bit units, else 1.
int UnitSize(std::string_view encoding);

// Whether ASCII text in the one encoding is the same text in the other, and converts to it: then a
// text that holds only ASCII needs no conversion.
bool CopiesAscii(std::string_view from, std::string_view to);

// Converts sourceUnits units of the source encoding. Without an output buffer (or with no room) only
// the needed length is computed; with one, at most room units are written. An unknown name counts as
// the ANSI code page; a conversion the system cannot make gives length 0.
Converted ConvertText(std::string_view from, std::string_view to, const void* source, int sourceUnits,
                      void* out, int room);

} // namespace Encoding
