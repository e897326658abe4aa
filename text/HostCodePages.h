#pragma once

// The host's stand-in for the system's code-page conversions (see Conversion.h), built over iconv.
// Code page numbers here are already resolved: never 0.

namespace Text::Host {

[[nodiscard]] bool HasCodePage(unsigned codePage);
// strict: fails, as the system's MB_ERR_INVALID_CHARS does, where the default character would be needed.
int ToUtf16(unsigned codePage, const char* bytes, int length, char16_t* units, int room, bool strict);
// inexact: whether a character was written as a similar one (best fit) or as the default character.
int FromUtf16(unsigned codePage, const char16_t* units, int length, char* bytes, int room, bool* usedDefault,
              bool* inexact);

} // namespace Text::Host
