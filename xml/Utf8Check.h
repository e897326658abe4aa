#pragma once

#include <cstddef>

namespace Encoding {

struct Utf8Check {
    // Every byte of 0x80 or more belongs to a sequence that decodes.
    bool isUtf8 = true;
    // The sequences that decode, also when others do not.
    int nonAsciiSequences = 0;
    // The bytes of 0x80 or more that start no sequence that decodes. Text in a double-byte code
    // page has some sequences that decode by chance, among many more such bytes.
    int undecodedBytes = 0;
};

// Whether bytes are UTF-8 that decodes without a replaced byte, up to the length or the first zero
// byte: each byte of 0x80 or more starts a sequence of the length its high bits give, whose following
// bytes are 80-BF, without an overlong form, a surrogate or a value above U+10FFFF. Text in a
// double-byte code page passes a looser test often (Korean B0 A1 B3 AA) and would then be decoded
// into replacement characters.
Utf8Check IsUtf8Text(const char* bytes, std::size_t length);

} // namespace Encoding
