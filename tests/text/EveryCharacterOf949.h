#pragma once

#include "CodePage.h"
#include "Conversion.h"

#include <string>
#include <vector>

// Every character code page 949 reads, as the system decodes it without putting its default
// character: one text per lead byte with all its pairs, then one of the single bytes from 0x80. No
// markup character is among them (none is a trail byte of 949), so they need no escaping.
inline std::vector<std::string> EveryCharacterOf949() {
    const auto decodes = [](const std::string& bytes) {
        char16_t units[2];
        bool replaced = true;
        return Text::ToUtf16(949, bytes.data(), static_cast<int>(bytes.size()), units, 2, &replaced) != 0 &&
               !replaced;
    };
    std::vector<std::string> texts;
    std::string singles;
    for (unsigned first = 0x80; first <= 0xFF; ++first) {
        const auto lead = static_cast<char>(first);
        if (!Text::IsLeadByteOf(949, static_cast<unsigned char>(lead))) {
            if (decodes(std::string{lead})) {
                singles += lead;
            }
            continue;
        }
        std::string pairs;
        for (unsigned trail = 0x21; trail <= 0xFF; ++trail) {
            const std::string pair{lead, static_cast<char>(trail)};
            if (decodes(pair)) {
                pairs += pair;
            }
        }
        texts.push_back(pairs);
    }
    texts.push_back(singles);
    return texts;
}
