#include "Conversion.h"

#include "CodePage.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "HostCodePages.h"
#endif

namespace Text {

namespace {

constexpr unsigned kUhc = 949;
constexpr unsigned kEucKr = 51949;

unsigned Resolved(unsigned codePage) {
    return codePage == 0 ? AnsiCodePage() : codePage;
}

// Wine lacks 51949 (EUC-KR), which files declared euc-kr need. 949 (UHC) is a superset that decodes
// every EUC-KR text exactly as 51949 does, so decoding falls back to it where 51949 is missing.
// Encoding never does: UHC-only syllables have no EUC-KR form.
unsigned DecodingCodePage(unsigned codePage) {
    codePage = Resolved(codePage);
    return codePage == kEucKr && !HasCodePage(kEucKr) ? kUhc : codePage;
}

} // namespace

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

int ToUtf16(unsigned codePage, const char* bytes, int length, char16_t* units, int room) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    return MultiByteToWideChar(DecodingCodePage(codePage), 0, bytes, length,
                               reinterpret_cast<wchar_t*>(units), room);
}

int FromUtf16(unsigned codePage, const char16_t* units, int length, char* bytes, int room,
              bool* usedDefault) {
    BOOL used = FALSE;
    const int written =
        WideCharToMultiByte(Resolved(codePage), 0, reinterpret_cast<const wchar_t*>(units), length, bytes,
                            room, nullptr, usedDefault != nullptr ? &used : nullptr);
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

int ToUtf16(unsigned codePage, const char* bytes, int length, char16_t* units, int room) {
    return Host::ToUtf16(DecodingCodePage(codePage), bytes, length, units, room);
}

int FromUtf16(unsigned codePage, const char16_t* units, int length, char* bytes, int room,
              bool* usedDefault) {
    codePage = Resolved(codePage);
    if (usedDefault != nullptr && !CanReportDefaultUse(codePage)) {
        return 0; // as the system does: it rejects the question for these code pages
    }
    return Host::FromUtf16(codePage, units, length, bytes, room, usedDefault);
}

#endif

} // namespace Text
