#pragma once

// The application object: one per process, constructed statically; the program's WinMain runs
// its InitInstance.

#include "ui/Wnd.h"

#include <windows.h>

#include <string>

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The program's whole run. Every window lives in a modal dialog's own loop, so there is no
    // message loop of the application's to follow: the process ends when this returns, whatever
    // it reports.
    virtual bool InitInstance();

    // The process's application object, or null before it is constructed.
    static CWinApp* Instance();

    // The window that owns dialogs and message boxes shown without a parent.
    CWnd* m_pMainWnd = nullptr;
};

namespace ui {

// The owner for a dialog or a message box that names no parent: the main window (or the
// dialog it shows on top), else the thread's active window; null when there is neither.
HWND DefaultOwner();

// The application's title: the program file's name without its extension.
std::wstring ApplicationTitle();

} // namespace ui
