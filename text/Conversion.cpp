#include "Conversion.h"

#include "CodePage.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "HostCodePages.h"
#endif

#include <cstring>
#include <string>

namespace Text {

namespace {

constexpr unsigned kUhc = 949;
constexpr unsigned kEucKr = 51949;

unsigned Resolved(unsigned codePage) {
    return codePage == 0 ? AnsiCodePage() : codePage;
}

} // namespace

unsigned DecodingCodePage(unsigned codePage) {
    codePage = Resolved(codePage);
    // Encoding never falls back: UHC-only syllables have no EUC-KR form.
    return codePage == kEucKr ? kUhc : codePage;
}

bool CanReportDefaultUse(unsigned codePage) {
    codePage = Resolved(codePage);
    switch (codePage) {
    case 50220:
    case 50221:
    case 50222:
    case 50225:
    case 50227:
    case 50229:
    case 52936:
    case 54936:
    case 65000:
    case 65001:
        return false;
    default:
        return codePage < 57002 || codePage > 57011;
    }
}

#ifdef _WIN32

bool HasCodePage(unsigned codePage) {
    return IsValidCodePage(Resolved(codePage)) != FALSE;
}

namespace {

// The system's decoding; strict fails where a byte sequence cannot be decoded.
int SystemToUtf16(unsigned codePage, const char* bytes, int length, char16_t* units, int room, bool strict) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    return MultiByteToWideChar(codePage, strict ? MB_ERR_INVALID_CHARS : 0, bytes, length,
                               reinterpret_cast<wchar_t*>(units), room);
}

} // namespace

int FromUtf16(unsigned codePage, const char16_t* units, int length, char* bytes, int room, bool* usedDefault,
              bool* inexact) {
    codePage = Resolved(codePage);
    const auto* wide = reinterpret_cast<const wchar_t*>(units);
    if (inexact != nullptr) {
        if (!CanReportDefaultUse(codePage)) {
            return 0;
        }
        // Without best fit the used-default flag tells whether every character was written as itself;
        // when it was, this is the very text the plain conversion gives, and one conversion does.
        BOOL unmatched = FALSE;
        const int exact = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, length, bytes, room,
                                              nullptr, &unmatched);
        *inexact = exact == 0 || unmatched != FALSE;
        if (!*inexact) {
            if (usedDefault != nullptr) {
                *usedDefault = false;
            }
            return exact;
        }
    }
    BOOL used = FALSE;
    const int written = WideCharToMultiByte(codePage, 0, wide, length, bytes, room, nullptr,
                                            usedDefault != nullptr ? &used : nullptr);
    if (usedDefault != nullptr) {
        *usedDefault = used != FALSE;
    }
    return written;
}

std::wstring AnsiToWide(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0)),
                      L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string WideToAnsi(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    std::string ansi(static_cast<std::size_t>(
                         WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr)),
                     '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), size, ansi.data(), static_cast<int>(ansi.size()), nullptr,
                        nullptr);
    return ansi;
}

#else

bool HasCodePage(unsigned codePage) {
    return Host::HasCodePage(Resolved(codePage));
}

namespace {

int SystemToUtf16(unsigned codePage, const char* bytes, int length, char16_t* units, int room, bool strict) {
    return Host::ToUtf16(codePage, bytes, length, units, room, strict);
}

} // namespace

int FromUtf16(unsigned codePage, const char16_t* units, int length, char* bytes, int room, bool* usedDefault,
              bool* inexact) {
    codePage = Resolved(codePage);
    if ((usedDefault != nullptr || inexact != nullptr) && !CanReportDefaultUse(codePage)) {
        return 0; // as the system does: it rejects the question for these code pages
    }
    return Host::FromUtf16(codePage, units, length, bytes, room, usedDefault, inexact);
}

#endif

namespace {

// Whether the units encode back to exactly the bytes they were decoded from, so that nothing of them
// is lost. The system's strict decoding also refuses bytes it does decode to characters of their
// own (949's 80 and FF, for one); those read back and are not lost.
bool ReadsBack(unsigned codePage, const char* bytes, int length, const char16_t* units, int count) {
    const auto size = length == -1 ? std::strlen(bytes) + 1 : static_cast<std::size_t>(length);
    const int needed = FromUtf16(codePage, units, count, nullptr, 0);
    if (needed <= 0 || static_cast<std::size_t>(needed) != size) {
        return false;
    }
    std::string encoded(size, '\0');
    return FromUtf16(codePage, units, count, encoded.data(), needed) == needed &&
           std::memcmp(encoded.data(), bytes, size) == 0;
}

} // namespace

bool IsPair(unsigned codePage, unsigned char lead, unsigned char trail) {
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    char16_t units[2];
    bool replaced = false;
    return ToUtf16(codePage, pair, 2, units, 2, &replaced) == 1 && !replaced;
}

int ToUtf16(unsigned codePage, const char* bytes, int length, char16_t* units, int room, bool* replaced) {
    codePage = DecodingCodePage(codePage);
    if (replaced == nullptr) {
        return SystemToUtf16(codePage, bytes, length, units, room, false);
    }
    *replaced = false;
    if (const int strict = SystemToUtf16(codePage, bytes, length, units, room, true); strict != 0) {
        return strict;
    }
    const int count = SystemToUtf16(codePage, bytes, length, units, room, false);
    if (count == 0) {
        return 0;
    }
    if (room > 0) {
        *replaced = !ReadsBack(codePage, bytes, length, units, count);
    } else {
        std::u16string decoded(static_cast<std::size_t>(count), u'\0');
        SystemToUtf16(codePage, bytes, length, decoded.data(), count, false);
        *replaced = !ReadsBack(codePage, bytes, length, decoded.data(), count);
    }
    return count;
}

} // namespace Text
