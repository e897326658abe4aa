#include "CodePage.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#include <string_view>
#endif

namespace Text {

#ifdef _WIN32

unsigned AnsiCodePage() {
    return GetACP();
}

bool IsLeadByteOf(unsigned codePage, unsigned char byte) {
    return IsDBCSLeadByteEx(codePage, byte) != FALSE;
}

const LeadByteTable& AnsiLeadBytes() {
    // The ANSI code page of a Windows process never changes while it runs.
    static const LeadByteTable table = [] {
        LeadByteTable lead{};
        for (unsigned b = 0; b < lead.size(); ++b) {
            lead[b] = IsDBCSLeadByte(static_cast<BYTE>(b)) != FALSE;
        }
        return lead;
    }();
    return table;
}

#else

namespace {

// Like Wine, the host takes its ANSI code page from the locale variables, so that a test process
// started with LC_ALL=ko_KR.UTF-8 runs under 949 on both builds.
unsigned CodePageOfLocale() {
    const char* locale = "";
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    const std::string_view name(locale);
    if (name.starts_with("ko")) {
        return 949;
    }
    if (name.starts_with("ja")) {
        return 932;
    }
    if (name.starts_with("zh_TW") || name.starts_with("zh_HK")) {
        return 950;
    }
    if (name.starts_with("zh")) {
        return 936;
    }
    return 1252;
}

struct AnsiSetting {
    unsigned codePage;
    LeadByteTable lead;
};

AnsiSetting SettingFor(unsigned codePage) {
    AnsiSetting setting{codePage, {}};
    for (unsigned b = 0; b < setting.lead.size(); ++b) {
        setting.lead[b] = IsLeadByteOf(codePage, static_cast<unsigned char>(b));
    }
    return setting;
}

// One ANSI code page per process, as Windows has.
AnsiSetting& Setting() {
    static AnsiSetting setting = SettingFor(CodePageOfLocale());
    return setting;
}

} // namespace

unsigned AnsiCodePage() {
    return Setting().codePage;
}

void SetAnsiCodePage(unsigned codePage) {
    Setting() = SettingFor(codePage);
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

const LeadByteTable& AnsiLeadBytes() {
    return Setting().lead;
}

#endif

bool IsLeadByte(unsigned char byte) {
    return AnsiLeadBytes()[byte];
}

} // namespace Text
