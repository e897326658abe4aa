#include "ui/MessageBox.h"

#include "ui/WinApp.h"

#include "Conversion.h"

int AfxMessageBox(const std::string& text, UINT type) {
    // The caption comes from the file name, which need not fit the ANSI code page.
    return MessageBoxW(ui::DefaultOwner(), Text::AnsiToWide(text).c_str(), ui::ApplicationTitle().c_str(),
                       type);
}
