#include "CodePage.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace Text {

#ifdef _WIN32

unsigned AnsiCodePage() {
    return GetACP();
}

bool IsLeadByteOf(unsigned codePage, unsigned char byte) {
    return IsDBCSLeadByteEx(codePage, byte) != FALSE;
}

bool IsLeadByte(unsigned char byte) {
    return IsDBCSLeadByte(byte) != FALSE;
}

#else

namespace {
// The host has one ANSI code page per process, as Windows has; tests set it before they run.
unsigned g_ansiCodePage = 1252;
} // namespace

unsigned AnsiCodePage() {
    return g_ansiCodePage;
}

void SetAnsiCodePage(unsigned codePage) {
    g_ansiCodePage = codePage;
}

bool IsLeadByteOf(unsigned codePage, unsigned char byte) {
    switch (codePage) {
    case 932: // Shift-JIS
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936: // GBK
    case 949: // Unified Hangul Code
    case 950: // Big5
        return byte >= 0x81 && byte <= 0xFE;
    default:
        return false;
    }
}

bool IsLeadByte(unsigned char byte) {
    return IsLeadByteOf(g_ansiCodePage, byte);
}

#endif

} // namespace Text
