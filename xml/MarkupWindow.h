#pragma once

// Where the bytes that steer a parse lie in 64 bytes of text, one bit per byte, so that the parser
// walks from token to token through bits instead of starting a search for each token: most tokens
// of a start tag are a few bytes apart, too close for a search of its own to pay.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class MarkupWindow {
public:
    static constexpr std::size_t Width = 64;

    // The bytes a mask marks; each also marks every byte at or above the stop byte given to Load.
    enum Mask { Less, EqualsOrGreater, DoubleQuote, MaskCount };

    // The window over [base, base + 64) of text; bytes past its end are marked in no mask. Bytes at
    // or above stopAt (the lowest lead byte; 0x100 for none) are marked in every mask, so that a
    // walk stops where a byte may begin a character of two.
    void Load(std::string_view text, std::size_t base, unsigned stopAt) {
        m_base = base;
        const std::size_t held = text.size() - base;
        const char* bytes = text.data() + base;
        alignas(16) char padded[Width];
        if (held < Width) {
            std::memset(padded, 0, Width);
            std::memcpy(padded, bytes, held);
            bytes = padded;
        }
        std::uint64_t masks[MaskCount] = {};
#if defined(__SSE2__)
        const bool high = stopAt <= 0xFF;
        const __m128i lowest = _mm_set1_epi8(static_cast<char>(high ? stopAt : 0xFF));
        for (std::size_t part = 0; part < Width / 16; ++part) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
            const __m128i above =
                high ? _mm_cmpeq_epi8(_mm_max_epu8(chunk, lowest), chunk) : _mm_setzero_si128();
            const __m128i less = _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('<')), above);
            const __m128i equalsOrGreater =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('=')),
                                          _mm_cmpeq_epi8(chunk, _mm_set1_epi8('>'))),
                             above);
            const __m128i quote = _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('"')), above);
            const unsigned shift = 16 * static_cast<unsigned>(part);
            masks[Less] |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(less)))
                           << shift;
            masks[EqualsOrGreater] |=
                static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(equalsOrGreater)))
                << shift;
            masks[DoubleQuote] |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(quote)))
                                  << shift;
        }
#else
        for (std::size_t i = 0; i < Width; ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            const std::uint64_t bit = std::uint64_t{1} << i;
            const bool above = c >= stopAt;
            masks[Less] |= c == '<' || above ? bit : 0;
            masks[EqualsOrGreater] |= c == '=' || c == '>' || above ? bit : 0;
            masks[DoubleQuote] |= c == '"' || above ? bit : 0;
        }
#endif
        for (int mask = 0; mask < MaskCount; ++mask) {
            m_masks[mask] = masks[mask];
        }
    }

    // Whether pos lies in the window.
    bool Holds(std::size_t pos) const {
        return pos - m_base < Width;
    }
    // The first marked position at or after pos (which the window holds) in the window, or none.
    bool First(Mask mask, std::size_t pos, std::size_t& found) const {
        const std::uint64_t bits = m_masks[mask] >> (pos - m_base);
        if (bits == 0) {
            return false;
        }
        found = pos + static_cast<std::size_t>(__builtin_ctzll(bits));
        return true;
    }
    std::size_t End() const {
        return m_base + Width;
    }

private:
    // So far past any text that no position lies in the window before the first Load.
    std::size_t m_base = static_cast<std::size_t>(-1) / 2;
    std::uint64_t m_masks[MaskCount] = {};
};
