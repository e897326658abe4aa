/*
 * Measures a control's text in pixels with the font the control reports, beside the client area it
 * must fit in. The one-argument MeasureText reduces the window text to what is drawn and passes it
 * to the other overload; Describe turns the result into a message. Nothing is kept between calls.
 */
#include "TextFit.h"

#include "Driver.h"
#include "orvo/ScopedOwners.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace ui_test {
namespace {

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Keeps the low byte of each character, so U+2190 becomes 0x90; used for messages only.
std::string Narrow(const std::wstring& text) {
    return {text.begin(), text.end()};
}

} // namespace

std::wstring ShownText(HWND control) {
    const std::wstring text = gui::WindowText(control);
    // The bit of SS_NOPREFIX means ES_AUTOHSCROLL in an edit control, so it is read for statics
    // alone.
    const bool prefixes =
        ClassOf(control) != L"Static" || !(GetWindowLongW(control, GWL_STYLE) & SS_NOPREFIX);
    if (!prefixes) {
        return text;
    }
    std::wstring shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "&File" gives "File" and "A&&B" gives "A&B"; an ampersand at the very end has nothing to
        // mark and stays.
        if (text[i] == L'&' && i + 1 < text.size()) {
            ++i;
        }
        shown.push_back(text[i]);
    }
    return shown;
}

std::wstring FontFace(HWND window) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfFaceName;
}

TextMeasure MeasureText(HWND control) {
    return MeasureText(control, ShownText(control));
}

TextMeasure MeasureText(HWND control, const std::wstring& text) {
    TextMeasure measure;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    LOGFONTW logFont{};
    GetObjectW(font, sizeof logFont, &logFont);
    measure.face = logFont.lfFaceName;
    measure.fontHeight = logFont.lfHeight;
    const Orvo::ScopedWindowDC controlDC(control);
    const HDC dc = controlDC.Get();
    // A control that answers WM_GETFONT with null draws in the system font; face and fontHeight
    // then stay empty and 0.
    const Orvo::ScopedSelection selected(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &measure.extent);
    std::vector<WORD> glyphs(text.size());
    GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                     GGI_MARK_NONEXISTING_GLYPHS);
    // GGI_MARK_NONEXISTING_GLYPHS puts 0xFFFF where the font has no glyph.
    measure.missingGlyphs = static_cast<int>(std::count(glyphs.begin(), glyphs.end(), WORD{0xFFFF}));

    RECT client{};
    GetClientRect(control, &client);
    measure.room = {client.right - client.left, client.bottom - client.top};
    // A push button draws its raised frame inside its client area, the label between.
    if (ClassOf(control) == L"Button") {
        // Left and right edge both count: with an edge of 2, a width of 50 leaves 46.
        measure.room.cx -= 2 * GetSystemMetrics(SM_CXEDGE);
    }
    return measure;
}

std::string Describe(HWND control, const std::wstring& text, const TextMeasure& measure) {
    std::ostringstream out;
    out << "control " << GetDlgCtrlID(control) << " \"" << Narrow(text) << "\": text " << measure.extent.cx
        << " x " << measure.extent.cy << " px, room " << measure.room.cx << " x " << measure.room.cy
        << " px, font \"" << Narrow(measure.face) << "\" height " << measure.fontHeight;
    return out.str();
}

} // namespace ui_test
