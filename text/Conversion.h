#pragma once

// Conversions between a code page's multibyte text and UTF-16, shaped like the system's
// MultiByteToWideChar and WideCharToMultiByte called with no flags. On Windows they are those calls;
// on the host they give the answers Windows (as Wine runs it) gives for the code pages the tests use.
//
// Both count in units of their output. A length of -1 means the input runs up to and with its
// terminating zero. With a room of 0 only the needed count is returned. The result 0 means failure:
// no input, too little room, or a code page the system lacks. Code page 0 is the ANSI code page.

#ifdef _WIN32
#include <string>
#include <string_view>
#endif

namespace Text {

// Whether the system can convert text of this code page.
[[nodiscard]] bool HasCodePage(unsigned codePage);

// The code page whose decoder reads text declared in this one (0 resolved to the ANSI code page).
// Text declared EUC-KR (51949) is read as 949 (UHC): the program's earlier writer declared euc-kr
// for the ANSI text of Korean systems, which holds UHC's extended syllables (8C 63 = U+B620), and
// 949 decodes every EUC-KR text exactly as 51949 does.
unsigned DecodingCodePage(unsigned codePage);

// Whether FromUtf16 may be asked if the default character was used for this code page; for these
// code pages the system rejects the question, so a lossy conversion cannot be detected.
[[nodiscard]] bool CanReportDefaultUse(unsigned codePage);

// Multibyte text → UTF-16. Bytes the code page cannot decode become its default character;
// replaced, when given, tells whether that happened, so that the text would not read back the same.
int ToUtf16(unsigned codePage, const char* bytes, int length, char16_t* units, int room,
            bool* replaced = nullptr);

// Whether the lead byte and the byte after it are one character of the code page. A byte below 0x80
// that makes none with the lead byte before it is a character of its own (a quote, "<", a blank):
// the lead byte was cut from its trail byte.
[[nodiscard]] bool IsPair(unsigned codePage, unsigned char lead, unsigned char trail);

// UTF-16 → multibyte text. A character the code page lacks becomes a similar one when the system
// knows one ("best fit"), else '?'; usedDefault, when given, tells whether '?' was needed; inexact,
// when given, whether any character was not written as itself (a similar one or '?'), so that the
// text would not read back the same. Either may only be asked where CanReportDefaultUse.
int FromUtf16(unsigned codePage, const char16_t* units, int length, char* bytes, int room,
              bool* usedDefault = nullptr, bool* inexact = nullptr);

#ifdef _WIN32
// Text of the ANSI code page as the wide string that the system's wide calls take.
std::wstring AnsiToWide(std::string_view text);
// A wide text of the system in the ANSI code page, as the 8-bit calls would have given it.
std::string WideToAnsi(std::wstring_view text);
#endif

} // namespace Text
