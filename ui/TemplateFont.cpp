#include "TemplateFont.h"
#include "orvo/ScopedOwners.h"

#include <cwchar>
#include <vector>

namespace ui {
namespace {

// The system's own dialog faces, tried in this order when the template's face is missing, too wide
// for its texts or without a character of theirs: the alias every Windows (and Wine) resolves
// first, then the faces it stands for on one system or another, and last the sans-serif face that
// Wine finds on a Linux system (Wine's own stand-ins lack characters such as the arrows).
constexpr const wchar_t* kDialogFaces[] = {L"MS Shell Dlg",  L"MS Shell Dlg 2", L"Microsoft Sans Serif",
                                           L"MS Sans Serif", L"Tahoma",         L"Segoe UI",
                                           L"DejaVu Sans"};

int CALLBACK NoteFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool SystemHasFont(HDC dc, const std::wstring& face) {
    if (_wcsicmp(face.c_str(), L"MS Shell Dlg") == 0 || _wcsicmp(face.c_str(), L"MS Shell Dlg 2") == 0) {
        return true;
    }
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(dc, &wanted, NoteFontFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// Whether the face draws every character of the text itself.
bool HasEveryGlyph(HDC dc, const std::wstring& text) {
    std::vector<WORD> glyphs(text.size());
    if (GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                         GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR) {
        return false;
    }
    for (WORD glyph : glyphs) {
        if (glyph == 0xFFFF) {
            return false;
        }
    }
    return true;
}

// Whether every label fits its control with the dialog shown in that face, by the dialog manager's
// own arithmetic: the font made from the template's size at this screen's resolution, the dialog
// units from its letters' average width and its height, a button's label inside its frame; and
// whether the face has every character of the labels.
bool LabelsFit(HDC dc, const TemplateFont& font, const std::wstring& face, BYTE charset,
               const std::vector<TemplateLabel>& labels) {
    LOGFONTW wanted{};
    wanted.lfHeight = -MulDiv(font.pointSize, GetDeviceCaps(dc, LOGPIXELSY), 72);
    wanted.lfWeight = font.weight;
    wanted.lfItalic = font.italic;
    wanted.lfCharSet = charset;
    wanted.lfQuality = PROOF_QUALITY;
    wcsncpy(wanted.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    const Orvo::ScopedGdiObject<HFONT> created(CreateFontIndirectW(&wanted));
    if (!created) {
        return false;
    }
    const Orvo::ScopedSelection selected(dc, created.Get());
    static constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE letters{};
    GetTextExtentPoint32W(dc, kLetters, 52, &letters);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int unitX = (letters.cx / 26 + 1) / 2;
    const int unitY = metrics.tmHeight;
    bool fit = unitX > 0;
    for (const TemplateLabel& label : labels) {
        int roomX = MulDiv(label.width, unitX, 4);
        const int roomY = MulDiv(label.height, unitY, 8);
        if (label.button) {
            roomX -= 2 * GetSystemMetrics(SM_CXEDGE);
        }
        SIZE extent{};
        GetTextExtentPoint32W(dc, label.text.c_str(), static_cast<int>(label.text.size()), &extent);
        if (extent.cx > roomX || extent.cy > roomY || !HasEveryGlyph(dc, label.text)) {
            fit = false;
            break;
        }
    }
    return fit;
}

} // namespace

std::optional<std::wstring> FittingFace(const TemplateFont& font, const std::vector<TemplateLabel>& labels) {
    const Orvo::ScopedWindowDC screenDC(nullptr);
    const HDC screen = screenDC.Get();
    const bool ownPresent = SystemHasFont(screen, font.face);
    std::optional<std::wstring> chosen;
    if (!ownPresent || !LabelsFit(screen, font, font.face, font.charset, labels)) {
        for (const wchar_t* face : kDialogFaces) {
            if (_wcsicmp(face, font.face.c_str()) != 0 && SystemHasFont(screen, face) &&
                LabelsFit(screen, font, face, DEFAULT_CHARSET, labels)) {
                chosen = face;
                break;
            }
        }
        // Where no face fits, a missing one still gives way to the system's own dialog font.
        if (!chosen && !ownPresent) {
            chosen = kDialogFaces[0];
        }
    }
    return chosen;
}

} // namespace ui
