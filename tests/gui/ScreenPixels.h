#pragma once

// What the screen shows in a rectangle, pixel by pixel, for tests that check a drawing.

#include <windows.h>

#include <functional>
#include <vector>

namespace gui {

struct Pixels {
    int width = 0;
    int height = 0;
    // Row by row from the top, as COLORREF values (0x00BBGGRR).
    std::vector<COLORREF> values;

    COLORREF At(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
    bool operator==(const Pixels&) const = default;
};

// The rectangle in screen coordinates; empty on failure.
Pixels ScreenPixels(const RECT& screen);
// A drawing made by the caller on a copy of the background, read the same way, to compare with what
// a program drew there.
Pixels DrawnPixels(const Pixels& background, const std::function<void(HDC)>& draw);

} // namespace gui
