#include "TextConversion.h"

#include "CodePage.h"
#include "Conversion.h"
#include "EncodingNames.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Encoding {

namespace {

constexpr char32_t kQuestionMark = 63;

template <typename Unit> Unit UnitAt(const void* data, int index) {
    Unit unit;
    std::memcpy(&unit, static_cast<const char*>(data) + sizeof(Unit) * static_cast<std::size_t>(index),
                sizeof unit);
    return unit;
}

// Counts every unit and writes those that fit.
template <typename Unit> class Sink {
public:
    Sink(void* out, int room) : out_(static_cast<char*>(out)), room_(out == nullptr ? 0 : room) {}

    void Put(Unit unit) {
        if (count_ < room_) {
            std::memcpy(out_ + sizeof(Unit) * static_cast<std::size_t>(count_), &unit, sizeof unit);
        }
        ++count_;
    }

    int Length() const { return room_ > 0 && count_ > room_ ? room_ : count_; }

private:
    char* out_;
    int room_;
    int count_ = 0;
};

int Utf32ToUtf8(const void* source, int units, void* out, int room) {
    Sink<char> sink(out, room);
    for (int i = 0; i < units; ++i) {
        const char32_t v = UnitAt<char32_t>(source, i);
        if (v < 0x80) {
            sink.Put(static_cast<char>(v));
        } else if (v < 0x800) {
            sink.Put(static_cast<char>(0xC0 | v >> 6));
            sink.Put(static_cast<char>(0x80 | (v & 0x3F)));
        } else if (v <= 0xFFFF) {
            sink.Put(static_cast<char>(0xE0 | v >> 12));
            sink.Put(static_cast<char>(0x80 | (v >> 6 & 0x3F)));
            sink.Put(static_cast<char>(0x80 | (v & 0x3F)));
        } else {
            sink.Put(static_cast<char>(0xF0 | (v >> 18 & 0x07)));
            sink.Put(static_cast<char>(0x80 | (v >> 12 & 0x3F)));
            sink.Put(static_cast<char>(0x80 | (v >> 6 & 0x3F)));
            sink.Put(static_cast<char>(0x80 | (v & 0x3F)));
        }
    }
    return sink.Length();
}

int Utf32ToUtf16(const void* source, int units, void* out, int room) {
    Sink<char16_t> sink(out, room);
    for (int i = 0; i < units; ++i) {
        const char32_t v = UnitAt<char32_t>(source, i);
        if (v < 0x10000) {
            sink.Put(static_cast<char16_t>(v));
        } else {
            sink.Put(static_cast<char16_t>(0xD800 + ((v - 0x10000) >> 10 & 0x3FF)));
            sink.Put(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        }
    }
    return sink.Length();
}

int Utf16ToUtf32(const void* source, int units, void* out, int room) {
    Sink<char32_t> sink(out, room);
    for (int i = 0; i < units; ++i) {
        const char16_t unit = UnitAt<char16_t>(source, i);
        if (unit < 0xD800 || unit > 0xDFFF) {
            sink.Put(unit);
            continue;
        }
        const char16_t next = i + 1 < units ? UnitAt<char16_t>(source, i + 1) : u'\0';
        if (next == 0) {
            sink.Put(kQuestionMark);
            continue;
        }
        sink.Put(0x10000 + (char32_t(unit & 0x3FF) << 10) + (next & 0x3FF));
        ++i;
    }
    return sink.Length();
}

int Utf8ToUtf32(const void* source, int bytes, void* out, int room) {
    const auto* s = static_cast<const unsigned char*>(source);
    Sink<char32_t> sink(out, room);
    int i = 0;
    while (i < bytes) {
        const unsigned char lead = s[i];
        int more = 0;
        char32_t v = 0;
        if (lead < 0x80) {
            sink.Put(lead);
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            more = 1;
            v = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2;
            v = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3;
            v = lead & 0x07;
        } else {
            sink.Put(kQuestionMark); // 11111xxx, or a following byte without its lead
            ++i;
            continue;
        }
        int next = i + 1;
        int taken = 0;
        while (taken < more && next < bytes && s[next] >= 0x80) {
            v = v << 6 | (s[next] & 0x3F);
            ++next;
            ++taken;
        }
        sink.Put(taken == more ? v : kQuestionMark);
        i = next;
    }
    return sink.Length();
}

Converted FromUtf16(int toCodePage, const void* source, int units, void* out, int room) {
    Converted result;
    const bool canAsk = Text::CanReportDefaultUse(static_cast<unsigned>(toCodePage));
    result.length =
        Text::FromUtf16(static_cast<unsigned>(toCodePage), static_cast<const char16_t*>(source), units,
                        static_cast<char*>(out), out == nullptr ? 0 : room,
                        canAsk ? &result.usedDefault : nullptr, canAsk ? &result.inexact : nullptr);
    return result;
}

// Code pages that hold ASCII as ASCII and keep no state between characters: in these, every ASCII
// byte that starts a character stands for itself, so text converts piece by piece alike.
bool KeepsAscii(int codePage) {
    const auto resolved = codePage == kAnsiCodePage ? static_cast<int>(Text::AnsiCodePage()) : codePage;
    switch (resolved) {
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
    case 20127:
    case 51949:
    case kUtf8:
        return true;
    default:
        return (resolved >= 1250 && resolved <= 1258) || (resolved >= 28591 && resolved <= 28605);
    }
}

// Where the run of ASCII bytes that starts at pos ends, sixteen or eight bytes at a time.
template <typename Size> Size AsciiRunEnd(const unsigned char* bytes, Size pos, Size length) {
#if defined(__SSE2__)
    while (length - pos >= 16) {
        const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + pos)));
        if (high != 0) {
            return pos + static_cast<Size>(__builtin_ctz(static_cast<unsigned>(high)));
        }
        pos += 16;
    }
#endif
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    while (length - pos >= 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + pos, sizeof word);
        if ((word & kHighBits) != 0) {
            break;
        }
        pos += 8;
    }
    while (pos < length && bytes[pos] < 0x80) {
        ++pos;
    }
    return pos;
}

bool CopiesAscii(int from, int to) {
    // A code page the system lacks must still fail the conversion, even of ASCII text.
    return KeepsAscii(from) && KeepsAscii(to) && Text::HasCodePage(static_cast<unsigned>(to)) &&
           Text::ToUtf16(static_cast<unsigned>(from), " ", 1, nullptr, 0) == 1;
}

// The conversions of the short pieces between ASCII runs met so far. Each piece converts on its own,
// so the same bytes always give the same result; real text repeats its few non-ASCII characters
// (accented letters, the syllables of a language) over and over.
class PieceMemo {
public:
    static constexpr int MaxPiece = 8;
    static constexpr int MaxResult = 16;

    struct Entry {
        std::uint64_t key = 0;
        std::uint8_t pieceLength = 0; // 0: empty entry
        std::uint8_t length = 0;
        bool usedDefault = false;
        bool inexact = false;
        char bytes[MaxResult];
    };

    // The entry for the piece, to be filled when its pieceLength does not match.
    Entry& Slot(const char* piece, int length, std::uint64_t& key) {
        key = 0;
        std::memcpy(&key, piece, static_cast<std::size_t>(length));
        const std::uint64_t hash = (key ^ static_cast<std::uint64_t>(length)) * 0x9E3779B97F4A7C15u;
        return m_entries[hash >> (64 - kSlotBits)];
    }

private:
    static constexpr int kSlotBits = 6;
    Entry m_entries[1 << kSlotBits];
};

// Copies ASCII runs and converts only what lies between them, through one buffer of 16-bit units.
// Most text is mostly ASCII: this spares the system the bulk of the work.
Converted BetweenAsciiCodePages(int from, int to, const char* source, int length, char* out, int room) {
    Text::LeadByteTable lead{};
    // Text of the ANSI code page is the engine's own, whose scans take a lead byte and any byte after
    // it for one character: converted alike, it keeps the structure the engine saw in it. Text from a
    // file is read as its other readers read it: an ASCII byte that makes no character with the lead
    // byte before it (a quote, "<") stays itself, so that a cut lead byte cannot swallow it.
    const bool fromFile = from != kAnsiCodePage;
    const unsigned decoding = Text::DecodingCodePage(static_cast<unsigned>(from));
    if (from == kAnsiCodePage) {
        lead = Text::AnsiLeadBytes();
    } else if (from != kUtf8) {
        // The decoder's lead bytes: a trail byte it takes with its lead must never start a piece.
        for (unsigned b = 0x80; b < lead.size(); ++b) {
            lead[b] = Text::IsLeadByteOf(decoding, static_cast<unsigned char>(b));
        }
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(source);
    const bool writing = out != nullptr && room > 0;
    std::vector<char16_t> wide;
    PieceMemo memo;
    Converted result;
    int i = 0;
    while (i < length) {
        int end = AsciiRunEnd(bytes, i, length);
        if (end > i) {
            if (writing) {
                if (result.length + (end - i) > room) {
                    return {};
                }
                std::memcpy(out + result.length, source + i, static_cast<std::size_t>(end - i));
            }
            result.length += end - i;
            i = end;
        }
        if (i == length) {
            break;
        }
        while (end < length && bytes[end] >= 0x80) {
            // A trail byte is never taken for ASCII.
            const bool pair =
                lead[bytes[end]] && end + 1 < length &&
                (bytes[end + 1] >= 0x80 || !fromFile || Text::IsPair(decoding, bytes[end], bytes[end + 1]));
            end += pair ? 2 : 1;
        }
        const int pieceLength = end - i;
        PieceMemo::Entry* remembered = nullptr;
        std::uint64_t key = 0;
        if (pieceLength <= PieceMemo::MaxPiece) {
            PieceMemo::Entry& entry = memo.Slot(source + i, pieceLength, key);
            if (entry.pieceLength == pieceLength && entry.key == key) {
                if (writing && entry.length > room - result.length) {
                    return {};
                }
                if (writing) {
                    std::memcpy(out + result.length, entry.bytes, entry.length);
                }
                result.length += entry.length;
                result.usedDefault = result.usedDefault || entry.usedDefault;
                result.inexact = result.inexact || entry.inexact;
                i = end;
                continue;
            }
            remembered = &entry;
        }
        if (wide.size() < static_cast<std::size_t>(pieceLength)) {
            wide.resize(static_cast<std::size_t>(std::max(pieceLength, 256)));
        }
        bool replaced = false;
        const int units = Text::ToUtf16(static_cast<unsigned>(from), source + i, pieceLength, wide.data(),
                                        static_cast<int>(wide.size()), &replaced);
        if (units == 0) {
            return {};
        }
        if (writing && result.length == room) {
            return {};
        }
        const Converted piece = FromUtf16(to, wide.data(), units, writing ? out + result.length : nullptr,
                                          writing ? room - result.length : 0);
        if (piece.length == 0) {
            return {};
        }
        if (remembered != nullptr && piece.length <= PieceMemo::MaxResult) {
            if (!writing) {
                // Counting only: the bytes are needed to remember the piece.
                char converted[PieceMemo::MaxResult];
                if (FromUtf16(to, wide.data(), units, converted, sizeof converted).length != piece.length) {
                    remembered = nullptr;
                } else {
                    std::memcpy(remembered->bytes, converted, static_cast<std::size_t>(piece.length));
                }
            } else {
                std::memcpy(remembered->bytes, out + result.length, static_cast<std::size_t>(piece.length));
            }
            if (remembered != nullptr) {
                remembered->key = key;
                remembered->pieceLength = static_cast<std::uint8_t>(pieceLength);
                remembered->length = static_cast<std::uint8_t>(piece.length);
                remembered->usedDefault = replaced || piece.usedDefault;
                remembered->inexact = piece.inexact;
            }
        }
        result.length += piece.length;
        result.usedDefault = result.usedDefault || replaced || piece.usedDefault;
        result.inexact = result.inexact || piece.inexact;
        i = end;
    }
    return result;
}

} // namespace

bool CopiesAscii(std::string_view from, std::string_view to) {
    return CopiesAscii(std::max(CodePageForName(from), kAnsiCodePage),
                       std::max(CodePageForName(to), kAnsiCodePage));
}

int UnitSize(std::string_view encoding) {
    switch (CodePageForName(encoding)) {
    case kUtf16:
        return 2;
    case kUtf32Units:
        return 4;
    default:
        return 1;
    }
}

Converted ConvertText(std::string_view from, std::string_view to, const void* source, int sourceUnits,
                      void* out, int room) {
    const int fromCodePage = std::max(CodePageForName(from), kAnsiCodePage);
    const int toCodePage = std::max(CodePageForName(to), kAnsiCodePage);
    if (source == nullptr || sourceUnits <= 0) {
        return {};
    }
    if (fromCodePage == kUtf32Units) {
        if (toCodePage == kUtf8) {
            return {Utf32ToUtf8(source, sourceUnits, out, room)};
        }
        if (toCodePage == kUtf16) {
            return {Utf32ToUtf16(source, sourceUnits, out, room)};
        }
        return {};
    }
    if (fromCodePage == kUtf16) {
        if (toCodePage == kUtf32Units) {
            return {Utf16ToUtf32(source, sourceUnits, out, room)};
        }
        return FromUtf16(toCodePage, source, sourceUnits, out, room);
    }
    if (toCodePage == kUtf16) {
        Converted result;
        result.length =
            Text::ToUtf16(static_cast<unsigned>(fromCodePage), static_cast<const char*>(source), sourceUnits,
                          static_cast<char16_t*>(out), out == nullptr ? 0 : room, &result.usedDefault);
        return result;
    }
    if (toCodePage == kUtf32Units) {
        return {fromCodePage == kUtf8 ? Utf8ToUtf32(source, sourceUnits, out, room) : 0};
    }
    if (CopiesAscii(fromCodePage, toCodePage)) {
        return BetweenAsciiCodePages(fromCodePage, toCodePage, static_cast<const char*>(source), sourceUnits,
                                     static_cast<char*>(out), room);
    }
    std::vector<char16_t> wide(static_cast<std::size_t>(sourceUnits));
    bool replaced = false;
    const int units = Text::ToUtf16(static_cast<unsigned>(fromCodePage), static_cast<const char*>(source),
                                    sourceUnits, wide.data(), sourceUnits, &replaced);
    if (units == 0) {
        return {};
    }
    Converted result = FromUtf16(toCodePage, wide.data(), units, out, room);
    result.usedDefault = result.usedDefault || replaced;
    return result;
}

} // namespace Encoding
