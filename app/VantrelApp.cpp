#include "VantrelApp.h"

#include "TrayIcon.h"
#include "VantrelDlg.h"

#include <commctrl.h>

namespace {

// Hands over to the copy that runs already: its window comes back from the tray or from being
// minimised, and comes to the front.
void BringRunningCopyForward() {
    HWND running = FindWindowA("#32770", "Vantrel");
    if (running == nullptr) {
        return;
    }
    if (IsIconic(running)) {
        ShowWindow(running, SW_SHOWDEFAULT);
    } else {
        PostMessageA(running, kTrayNotifyMessage, 0, WM_LBUTTONDBLCLK);
    }
    SetForegroundWindow(running);
    PostMessageA(running, kTrayNotifyMessage, 0, WM_LBUTTONDBLCLK);
}

} // namespace

bool CVantrelApp::InitInstance() {
    // The handle stays open for the whole run: the name exists exactly as long as this copy does.
    HANDLE mutex = CreateMutexA(nullptr, TRUE, "Vantrel");
    const DWORD error = GetLastError();
    if (mutex != nullptr) {
        ReleaseMutex(mutex);
    }
    if (error == ERROR_ALREADY_EXISTS) {
        BringRunningCopyForward();
        return false;
    }

    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);

    CWinApp::InitInstance();

    CVantrelDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return false;
}
