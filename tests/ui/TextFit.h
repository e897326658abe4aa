#pragma once

// Whether a control's text fits it: the text as the control draws it, measured with the font the
// control really uses, against the room its client area gives, every character drawn by the font.

#include <windows.h>

#include <string>

namespace ui_test {

struct TextMeasure {
    SIZE extent{};
    SIZE room{};
    std::wstring face;
    LONG fontHeight = 0;
    // Characters the font has no glyph for, which it draws as a box.
    int missingGlyphs = 0;

    bool Fits() const { return extent.cx <= room.cx && extent.cy <= room.cy && missingGlyphs == 0; }
};

// The text as the control draws it: "&x" underlines x, "&&" shows one ampersand.
std::wstring ShownText(HWND control);
// Measures the text given, or the control's own when none is.
TextMeasure MeasureText(HWND control);
TextMeasure MeasureText(HWND control, const std::wstring& text);
// For a failure message: the control, its text and both sizes, and the font.
std::string Describe(HWND control, const std::wstring& text, const TextMeasure& measure);
// The face of the font the window uses.
std::wstring FontFace(HWND window);

} // namespace ui_test
