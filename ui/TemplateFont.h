#pragma once

// The font a dialog is shown in: the one its template names when the template's texts fit their
// controls in it, else the first of the system's dialog faces in which they do.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace ui {

// The font part of a dialog template.
struct TemplateFont {
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = DEFAULT_CHARSET;
    std::wstring face;
};

// A control of the template that shows a text of its own: a static text or a button.
struct TemplateLabel {
    // Place and size in dialog units.
    short x = 0;
    short y = 0;
    short width = 0;
    short height = 0;
    bool button = false;
    // As the control draws it (mnemonic markers taken out).
    std::wstring text;
};

// The face to show the dialog in; nothing when the template's own face is the one.
std::optional<std::wstring> FittingFace(const TemplateFont& font, const std::vector<TemplateLabel>& labels);

} // namespace ui
