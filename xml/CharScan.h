#pragma once

// Character classes and the scans every part of the engine shares. Every scan steps over whole
// characters of the ANSI code page: a lead byte and the byte after it are one character, never split
// and never taken for a delimiter. Runs are skipped sixteen bytes at a time where the machine allows.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace CharScan {

inline bool IsWhitespace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The lead bytes of a code page, as the system tells them.
class LeadBytes {
public:
    explicit LeadBytes(unsigned codePage);

    // Those of the ANSI code page in force: the process's first one is read once for every thread,
    // a later one once per thread.
    static const LeadBytes& OfAnsiCodePage();

    bool IsLead(unsigned char c) const { return m_lead[c]; }
    // Whether the code page has lead bytes at all; a single-byte code page needs no stepping.
    bool Any() const { return m_any; }
    // Lowest lead byte; runs of bytes below it need no stepping.
    unsigned char Lowest() const { return m_lowest; }

    // Position of the character after the one at pos (pos < text size).
    std::size_t Next(std::string_view text, std::size_t pos) const {
        return pos + (m_lead[static_cast<unsigned char>(text[pos])] && pos + 1 < text.size() ? 2 : 1);
    }

    // Whether the byte at pos, where a character starts, is a lead byte that the text ends after: a
    // lead byte cut from its trail byte, which would take the next byte written for its own.
    bool IsCutLead(std::string_view text, std::size_t pos) const {
        return pos + 1 == text.size() && m_lead[static_cast<unsigned char>(text[pos])];
    }
    // Whether the text's last character is a cut lead byte.
    bool EndsInCutLead(std::string_view text) const {
        if (!m_any) {
            return false;
        }
        std::size_t pos = 0;
        while (pos + 1 < text.size()) {
            pos = Next(text, pos);
        }
        return pos < text.size() && IsCutLead(text, pos);
    }

private:
    unsigned m_codePage;
    std::array<bool, 256> m_lead{};
    bool m_any = false;
    unsigned char m_lowest = 0xFF;
};

// Up to eight delimiters, searched for together.
template <std::size_t N> struct Delimiters {
    static_assert(N >= 1 && N <= 8);
    std::array<char, N> bytes;
    bool Contains(unsigned char c) const {
        for (const char b : bytes) {
            if (static_cast<unsigned char>(b) == c) {
                return true;
            }
        }
        return false;
    }
};

namespace Detail {

// First byte in [p, end) that is a delimiter or at least stopAt (stopAt 256: no such stop).
template <std::size_t N>
inline const char* FindRaw(const char* p, const char* end, const Delimiters<N>& set, unsigned stopAt) {
#if defined(__SSE2__)
    __m128i wanted[N];
    for (std::size_t i = 0; i < N; ++i) {
        wanted[i] = _mm_set1_epi8(set.bytes[i]);
    }
    const bool high = stopAt <= 0xFF;
    const __m128i lowest = _mm_set1_epi8(static_cast<char>(high ? stopAt : 0xFF));
    while (end - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hit = _mm_cmpeq_epi8(chunk, wanted[0]);
        for (std::size_t i = 1; i < N; ++i) {
            hit = _mm_or_si128(hit, _mm_cmpeq_epi8(chunk, wanted[i]));
        }
        if (high) {
            hit = _mm_or_si128(hit, _mm_cmpeq_epi8(_mm_max_epu8(chunk, lowest), chunk));
        }
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0) {
            return p + __builtin_ctz(static_cast<unsigned>(mask));
        }
        p += 16;
    }
#else
    if (N == 1 && stopAt > 0xFF) {
        const void* found = std::memchr(p, set.bytes[0], static_cast<std::size_t>(end - p));
        return found != nullptr ? static_cast<const char*>(found) : end;
    }
#endif
    for (; p < end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (set.Contains(c) || c >= stopAt) {
            return p;
        }
    }
    return end;
}

} // namespace Detail

// Position of the first delimiter at or after pos that is a character of its own, or the text size.
// lastTrail, when given, receives the position of the last trail byte passed over.
template <std::size_t N>
inline std::size_t Find(std::string_view text, std::size_t pos, const Delimiters<N>& set,
                        const LeadBytes& lead, std::size_t* lastTrail = nullptr) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin + pos;
    if (!lead.Any()) {
        return static_cast<std::size_t>(Detail::FindRaw(p, end, set, 0x100) - begin);
    }
    const unsigned stopAt = lead.Lowest();
    while (p < end) {
        const char* q = Detail::FindRaw(p, end, set, stopAt);
        if (q == end) {
            break;
        }
        const unsigned char c = static_cast<unsigned char>(*q);
        if (lead.IsLead(c)) {
            if (end - q > 1 && lastTrail != nullptr) {
                *lastTrail = static_cast<std::size_t>(q + 1 - begin);
            }
            p = end - q > 1 ? q + 2 : end;
        } else if (set.Contains(c)) {
            return static_cast<std::size_t>(q - begin);
        } else {
            p = q + 1;
        }
    }
    return text.size();
}

inline std::size_t FindByte(std::string_view text, std::size_t pos, char c, const LeadBytes& lead,
                            std::size_t* lastTrail = nullptr) {
    return Find(text, pos, Delimiters<1>{{c}}, lead, lastTrail);
}

// A set of bytes for scans of short runs (names, unquoted values), one character at a time.
class ByteClass {
public:
    constexpr explicit ByteClass(std::string_view members, bool whitespace) {
        for (const char c : members) {
            m_in[static_cast<unsigned char>(c)] = true;
        }
        if (whitespace) {
            m_in[' '] = m_in['\t'] = m_in['\n'] = m_in['\r'] = true;
        }
    }
    constexpr bool operator()(unsigned char c) const { return m_in[c]; }

private:
    std::array<bool, 256> m_in{};
};

// Whitespace and ! " ' / ; < = > ? backslash: where an element name ends.
inline constexpr ByteClass NameEnd{"!\"'/;<=>?\\", true};
// Whitespace and / = > ?: where an attribute name ends.
inline constexpr ByteClass AttributeNameEnd{"/=>?", true};
// Whitespace and >: where an unquoted value ends.
inline constexpr ByteClass UnquotedValueEnd{">", true};
// Whitespace, / and >: where a tag name ends for the parser.
inline constexpr Delimiters<6> TagNameEnd{{' ', '\t', '\n', '\r', '/', '>'}};

// Position of the first character at or after pos that belongs to the class, or the text size.
// lastTrail, when given, receives the position of the last trail byte passed over.
inline std::size_t FindIn(std::string_view text, std::size_t pos, const ByteClass& members,
                          const LeadBytes& lead, std::size_t* lastTrail = nullptr) {
    // Bytes below the lowest lead byte are single characters: one look at the class each.
    const unsigned lowest = lead.Any() ? lead.Lowest() : 0x100;
    const std::size_t size = text.size();
    while (pos < size) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (members(c)) {
            return pos;
        }
        if (c >= lowest && lead.IsLead(c) && pos + 1 < size) {
            if (lastTrail != nullptr) {
                *lastTrail = pos + 1;
            }
            pos += 2;
        } else {
            ++pos;
        }
    }
    return pos;
}

// Whether n bytes at a and at b, both in a text that ends at end, are the same. Most names are short:
// up to eight bytes with eight bytes of text after their start are compared in one step.
inline bool SameBytes(const char* a, const char* b, std::size_t n, const char* end) {
    if (n == 0 || n > 8 || end - a < 8 || end - b < 8) {
        return std::memcmp(a, b, n) == 0;
    }
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::memcpy(&first, a, 8);
    std::memcpy(&second, b, 8);
    // The bytes after the n are shifted out: on a little-endian machine the first bytes are the low ones.
    static_assert(std::endian::native == std::endian::little);
    return ((first ^ second) << (64 - 8 * n)) == 0;
}

inline std::size_t SkipWhitespace(std::string_view text, std::size_t pos) {
    while (pos < text.size() && IsWhitespace(static_cast<unsigned char>(text[pos]))) {
        ++pos;
    }
    return pos;
}

} // namespace CharScan
