#pragma once

// A dialog template of the program's resources shown through the program's own dialog layer, on a
// thread of its own, for as long as a test looks at it: the same window, fonts and layout as the
// program's.

#include "Driver.h"
#include "ui/Dialog.h"

#include <windows.h>

#include <string>

class OpenTemplate {
public:
    OpenTemplate(UINT templateId, const std::wstring& caption)
        : dialog_(templateId), thread_([this] { dialog_.DoModal(); }),
          window_(gui::WaitForThreadWindow(thread_.ThreadId(), L"#32770", caption)) {}
    HWND Window() const { return window_; }

private:
    CDialog dialog_;
    gui::WindowThread thread_;
    HWND window_;
};
