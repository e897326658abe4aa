#pragma once

// The system's ANSI code page, as the portable core sees it. On Windows every answer is the
// system's; on the host the code page is ours to set, so that the same cases run under 1252 and 949.

#include <array>

namespace Text {

using LeadByteTable = std::array<bool, 256>;

// The ANSI code page in force (GetACP on Windows; on the host, as Wine chooses it from the locale
// variables: 949 for Korean, 932 Japanese, 936 and 950 Chinese, else 1252; until set).
unsigned AnsiCodePage();

#ifndef _WIN32
// Host only: the code page that IsLeadByte and the conversions then follow.
void SetAnsiCodePage(unsigned codePage);
#endif

// Whether the byte starts a two-byte character in the given code page.
[[nodiscard]] bool IsLeadByteOf(unsigned codePage, unsigned char byte);

// Whether the byte starts a two-byte character in the ANSI code page.
[[nodiscard]] bool IsLeadByte(unsigned char byte);

// The lead bytes of the ANSI code page as one table, for scans that test many bytes: the table is
// made once, where asking byte by byte costs a call each.
const LeadByteTable& AnsiLeadBytes();

} // namespace Text
