#include "xml/XmlDoc.h"

#include "CharScan.h"
#include "Conversion.h"
#include "NamedReferences.h"

#include <optional>

namespace {

constexpr std::size_t MaxReferenceName = 9;

// The code point a reference names, from the bytes after its "&" up to its ";"; nothing when the
// name is not a reference.
std::optional<std::uint32_t> ReferencedCodePoint(std::string_view folded, bool writtenInSmallLetters) {
    if (!folded.empty() && folded.front() == '#') {
        std::uint32_t number = 0;
        if (folded.size() > 1 && folded[1] == 'x') {
            for (const char c : folded.substr(2)) {
                const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
                if (digit < 0) {
                    break;
                }
                number = number * 16 + static_cast<std::uint32_t>(digit);
            }
        } else {
            for (const char c : folded.substr(1)) {
                if (c < '0' || c > '9') {
                    break;
                }
                number = number * 10 + static_cast<std::uint32_t>(c - '0');
            }
        }
        return number;
    }
    const std::uint32_t codePoint = NamedReferences::Lookup(folded, writtenInSmallLetters);
    if (codePoint == 0) {
        return std::nullopt;
    }
    return codePoint;
}

// The code point in the ANSI code page, or nothing when it has no equivalent there. inexact, when
// given, tells whether what was appended is only a similar character (best fit).
bool AppendInAnsi(std::uint32_t codePoint, std::string& out, bool* inexact) {
    if (codePoint == 0) {
        return false;
    }
    std::u16string units;
    if (codePoint < 0x10000) {
        units.push_back(static_cast<char16_t>(codePoint));
    } else {
        units.push_back(static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10 & 0x3FF)));
        units.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
    }
    char bytes[5];
    bool usedDefault = false;
    const int written = Text::FromUtf16(0, units.data(), static_cast<int>(units.size()), bytes, sizeof bytes,
                                        &usedDefault, inexact);
    if (usedDefault || written <= 0) {
        return false;
    }
    out.append(bytes, static_cast<std::size_t>(written));
    return true;
}

char MarkupCharacter(std::string_view folded) {
    switch (folded.size()) {
    case 2:
        return folded == "lt" ? '<' : folded == "gt" ? '>' : '\0';
    case 3:
        return folded == "amp" ? '&' : '\0';
    case 4:
        return folded == "quot" ? '"' : folded == "apos" ? '\'' : '\0';
    default:
        return '\0';
    }
}

// The five references that markup itself needs, written as the writer writes them: the character
// and the bytes the reference takes from its "&" on, or nothing. Any other spelling (&AMP;) is left to
// the full reading, which gives the same character for it.
struct MarkupReference {
    char character;
    std::size_t length;
};

std::optional<MarkupReference> PlainMarkupReference(std::string_view raw, std::size_t pos) {
    const std::string_view rest = raw.substr(pos + 1);
    if (rest.size() >= 3 && rest[2] == ';' && rest[1] == 't') {
        if (rest[0] == 'l') {
            return MarkupReference{'<', 4};
        }
        if (rest[0] == 'g') {
            return MarkupReference{'>', 4};
        }
        return std::nullopt;
    }
    if (rest.starts_with("amp;")) {
        return MarkupReference{'&', 5};
    }
    if (rest.starts_with("quot;")) {
        return MarkupReference{'"', 6};
    }
    if (rest.starts_with("apos;")) {
        return MarkupReference{'\'', 6};
    }
    return std::nullopt;
}

// The reference at raw[pos] ("&"), appended decoded to out; the bytes it took, or 0 when it is not a
// reference of a character the ANSI code page has. inexact as for AppendInAnsi.
std::size_t AppendReference(std::string_view raw, std::size_t pos, std::string& out,
                            bool* inexact = nullptr) {
    char folded[MaxReferenceName];
    std::size_t length = 0;
    bool capital = false;
    std::size_t at = pos + 1;
    while (at < raw.size() && length <= MaxReferenceName) {
        const auto b = static_cast<unsigned char>(raw[at]);
        if (b == ';') {
            const std::string_view name(folded, length);
            // The five references that markup itself needs, ahead of the table.
            if (const char markup = MarkupCharacter(name); markup != '\0') {
                out.push_back(markup);
                return at + 1 - pos;
            }
            const std::optional<std::uint32_t> codePoint = ReferencedCodePoint(name, !capital);
            if (!codePoint || *codePoint == 0) {
                return 0;
            }
            // Every ANSI code page holds ASCII as it is.
            if (*codePoint < 0x80) {
                out.push_back(static_cast<char>(*codePoint));
                return at + 1 - pos;
            }
            return AppendInAnsi(*codePoint, out, inexact) ? at + 1 - pos : 0;
        }
        if (b >= 0x80 || length == MaxReferenceName) {
            return 0;
        }
        capital = capital || (b >= 'A' && b <= 'Z');
        folded[length++] = static_cast<char>(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
        ++at;
    }
    return 0;
}

// Whitespace kept as written: the text between references is copied whole.
void AppendKeepingSpace(std::string_view raw, const CharScan::LeadBytes& lead, std::string& out) {
    std::size_t pos = 0;
    while (pos < raw.size()) {
        const std::size_t amp = CharScan::FindByte(raw, pos, '&', lead);
        out.append(raw.substr(pos, amp - pos));
        if (amp == raw.size()) {
            return;
        }
        if (const std::optional<MarkupReference> markup = PlainMarkupReference(raw, amp)) {
            out.push_back(markup->character);
            pos = amp + markup->length;
            continue;
        }
        const std::size_t taken = AppendReference(raw, amp, out);
        if (taken == 0) {
            out.push_back('&');
            pos = amp + 1;
        } else {
            pos = amp + taken;
        }
    }
}

} // namespace

bool XmlDoc::RefersToApproximatedCharacter(std::string_view text) {
    const CharScan::LeadBytes& lead = CharScan::LeadBytes::OfAnsiCodePage();
    std::string decoded;
    for (std::size_t amp = CharScan::FindByte(text, 0, '&', lead); amp < text.size();
         amp = CharScan::FindByte(text, amp + 1, '&', lead)) {
        // Markup references read as ASCII, which every code page holds exactly.
        if (PlainMarkupReference(text, amp)) {
            continue;
        }
        bool inexact = false;
        decoded.clear();
        if (AppendReference(text, amp, decoded, &inexact) > 0 && inexact) {
            return true;
        }
    }
    return false;
}

std::string XmlDoc::DecodeReferences(std::string_view raw, std::uint32_t flags) {
    std::string out;
    AppendDecoded(raw, flags, out);
    return out;
}

void XmlDoc::AppendDecoded(std::string_view raw, std::uint32_t flags, std::string& out) {
    const bool collapse = (flags & DocFlags::SpaceCollapse) != 0;
    const bool trim = collapse || (flags & DocFlags::SpaceTrim) != 0;
    const CharScan::LeadBytes& lead = CharScan::LeadBytes::OfAnsiCodePage();
    if (!trim) {
        out.reserve(out.size() + raw.size());
        AppendKeepingSpace(raw, lead, out);
        return;
    }
    out.reserve(out.size() + raw.size());
    bool seenOther = false;
    // A whitespace run waits until another character shows it is not trailing.
    std::size_t runBegin = 0;
    std::size_t runEnd = 0;
    const auto flushRun = [&] {
        if (runEnd > runBegin) {
            if (collapse) {
                out.push_back(' ');
            } else {
                out.append(raw.substr(runBegin, runEnd - runBegin));
            }
        }
        runBegin = runEnd = 0;
        seenOther = true;
    };

    std::size_t pos = 0;
    while (pos < raw.size()) {
        const auto c = static_cast<unsigned char>(raw[pos]);
        if (CharScan::IsWhitespace(c)) {
            if (seenOther) {
                if (runEnd == 0) {
                    runBegin = pos;
                }
                runEnd = pos + 1;
            }
            ++pos;
            continue;
        }
        flushRun();
        if (c == '&') {
            const std::size_t taken = AppendReference(raw, pos, out);
            if (taken == 0) {
                out.push_back('&');
                ++pos;
            } else {
                pos += taken;
            }
            continue;
        }
        const std::size_t next = lead.Next(raw, pos);
        out.append(raw.substr(pos, next - pos));
        pos = next;
    }
}
