#pragma once

// A dialog template of the program's resources, ready for CreateDialogIndirectParamW.

#include <windows.h>

#include <vector>

namespace ui {

class DialogTemplate {
public:
    // Loads the template from the program's module. Its font is kept when the system has it and
    // the template's texts fit their controls in it; otherwise a copy is made that asks for the
    // first of the system's dialog faces in which they do (TemplateFont.h), at the same size, so
    // that labels are not cut and the dialog keeps its proportions rather than getting whatever
    // the font mapper picks.
    explicit DialogTemplate(UINT templateId);
    DialogTemplate(const DialogTemplate&) = delete;
    DialogTemplate& operator=(const DialogTemplate&) = delete;

    bool Loaded() const { return m_pTemplate != nullptr; }
    const DLGTEMPLATE* Get() const { return m_pTemplate; }

private:
    const DLGTEMPLATE* m_pTemplate = nullptr;
    // The rewritten copy, DWORD-aligned as the system requires.
    std::vector<DWORD> m_Copy;
};

} // namespace ui
