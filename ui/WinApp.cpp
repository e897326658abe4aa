/*
 * Registers the process's application object in a file-wide pointer, finds through it an owner for
 * parentless dialogs, and takes the title from the module path.
 */
#include "ui/WinApp.h"

#include <filesystem>
#include <string>

namespace {

// The one application object of the process; the platform's start-up reaches it through here.
CWinApp* theApplication = nullptr;

} // namespace

CWinApp::CWinApp() {
    // A second object leaves the first registered, and its destructor clears nothing.
    if (!theApplication) {
        theApplication = this;
    }
}

CWinApp::~CWinApp() {
    if (theApplication == this) {
        theApplication = nullptr;
    }
}

bool CWinApp::InitInstance() {
    return true;
}

CWinApp* CWinApp::Instance() {
    return theApplication;
}

namespace ui {

HWND DefaultOwner() {
    const CWinApp* app = CWinApp::Instance();
    if (app && app->m_pMainWnd && IsWindow(app->m_pMainWnd->m_hWnd)) {
        return GetLastActivePopup(app->m_pMainWnd->m_hWnd);
    }
    return GetActiveWindow();
}

std::wstring ApplicationTitle() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A length equal to the buffer size means a cut path: 260 characters then grow to 520 for
        // another try.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return std::filesystem::path(path).stem().wstring();
}

} // namespace ui
