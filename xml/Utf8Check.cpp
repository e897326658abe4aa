#include "Utf8Check.h"

namespace Encoding {

Utf8Check IsUtf8Text(const char* bytes, std::size_t length) {
    Utf8Check result;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    while (i < length && s[i] != 0) {
        const unsigned char lead = s[i++];
        if (lead < 0x80) {
            continue;
        }
        ++result.nonAsciiSequences;
        std::size_t following = 0;
        if ((lead & 0x20) == 0) {
            following = 1;
        } else if ((lead & 0x10) == 0) {
            following = 2;
        } else if ((lead & 0x08) == 0) {
            following = 3;
        } else {
            result.isUtf8 = false;
            return result;
        }
        for (; following > 0; --following, ++i) {
            if (i == length || s[i] < 0x80) {
                result.isUtf8 = false;
                return result;
            }
        }
    }
    return result;
}

} // namespace Encoding
