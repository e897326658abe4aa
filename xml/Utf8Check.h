#pragma once

#include <cstddef>

namespace Encoding {

struct Utf8Check {
    bool isUtf8 = true;
    int nonAsciiSequences = 0;
};

// A loose test whether bytes read as UTF-8, up to the length or the first zero byte: each byte of
// 0x80 or more starts a sequence whose length its high bits give, and the bytes that follow it must
// have their high bit set. Overlong forms and surrogates are not looked for.
Utf8Check IsUtf8Text(const char* bytes, std::size_t length);

} // namespace Encoding
