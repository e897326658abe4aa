#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gui {

// Writes 8-bit RGB pixels, top row first, as a PNG file. Stored (uncompressed) deflate blocks keep
// the encoder small; screenshots are test artefacts, not downloads.
bool WritePng(const std::wstring& path, int width, int height, const std::vector<std::uint8_t>& rgb);

} // namespace gui
