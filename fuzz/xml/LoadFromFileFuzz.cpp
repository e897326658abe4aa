// Loads arbitrary bytes as a file: reading, encoding detection, conversion and parsing must hold for
// any content, under a single-byte and a double-byte ANSI code page.

#include "CodePage.h"
#include "Conversion.h"
#include "ScratchFile.h"
#include "xml/XmlDoc.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Whatever the file held, the text loaded is whole text of the ANSI code page: no lead byte ends it,
// and none takes for its trail an ASCII byte that it makes no character with (the quote or "<" that
// the file's markup needs).
bool IsWholeAnsiText(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!Text::IsLeadByte(byte)) {
            continue;
        }
        if (i + 1 == text.size()) {
            return false;
        }
        const auto next = static_cast<unsigned char>(text[++i]);
        if (next < 0x80 && !Text::IsPair(Text::AnsiCodePage(), byte, next)) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = ScratchFile("vantrel-fuzz-load");
    if (size == 0) {
        return 0;
    }
    // The first byte picks the ANSI code page; the rest is the file.
    Text::SetAnsiCodePage((data[0] & 1) != 0 ? 949 : 1252);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);

    XmlDoc doc;
    const bool loaded = doc.LoadFromFile(path.c_str());
    if (!IsWholeAnsiText(doc.Text())) {
        __builtin_trap();
    }
    if (loaded) {
        // Walk what was indexed, so that every record is checked against the converted text.
        while (doc.FindSibling(nullptr)) {
            doc.ReadAttribute(doc.CurrentIndex(), "Name");
            doc.Enter();
        }
    }
    std::remove(path.c_str());
    return 0;
}
