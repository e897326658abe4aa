#pragma once

// The application message box: captioned with the application title, owned by the window that
// owns parentless dialogs.

#include <windows.h>

#include <string>

// The text is 8-bit, in the ANSI code page; the result is the button pressed (IDOK, IDYES, ...).
int AfxMessageBox(const std::string& text, UINT type = MB_OK);
