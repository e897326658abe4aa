#pragma once

#include <ostream>
#include <string_view>

// Case texts in test names: printable ASCII as it is, every other byte as \xNN; so are brackets and
// semicolons, which CMake would take for list syntax in a test's name.
inline void PrintEscaped(std::string_view text, std::ostream* out) {
    static constexpr char digits[] = "0123456789ABCDEF";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '[' && c != ']' && c != ';') {
            *out << c;
        } else {
            *out << "\\x" << digits[byte >> 4] << digits[byte & 0xF];
        }
    }
}
