/*
 * Walks the bytes once, skipping ASCII and measuring the sequence at each other byte, to tally
 * what decodes and what does not.
 */
#include "Utf8Check.h"

namespace Encoding {

namespace {

// The length of the UTF-8 sequence that starts at s[i] when it is one the system decodes (no overlong
// form, no surrogate, nothing above U+10FFFF), else 0.
std::size_t ValidSequence(const unsigned char* s, std::size_t i, std::size_t length) {
    const unsigned char lead = s[i];
    std::size_t size = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        // E0 A0 80 is U+0800, the lowest value that needs three bytes; ED 9F BF is U+D7FF, the
        // last before the surrogates.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size test comes first so that no byte past the length is read; i must be below length,
    // or the subtraction wraps.
    if (length - i < size || s[i + 1] < low || s[i + 1] > high) {
        return 0;
    }
    for (std::size_t k = 2; k < size; ++k) {
        if (s[i + k] < 0x80 || s[i + k] > 0xBF) {
            return 0;
        }
    }
    return size;
}

} // namespace

Utf8Check IsUtf8Text(const char* bytes, std::size_t length) {
    Utf8Check result;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    while (i < length && s[i] != 0) {
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        const std::size_t size = ValidSequence(s, i, length);
        if (size == 0) {
            result.isUtf8 = false;
            ++result.undecodedBytes;
            // One byte only, so a sequence right after a bad lead still counts: E2 C3 A9 gives one
            // undecoded byte and one sequence.
            ++i;
            continue;
        }
        ++result.nonAsciiSequences;
        i += size;
    }
    return result;
}

} // namespace Encoding
