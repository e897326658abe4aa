// Minimising hides the main dialog in the notification area; its icon brings it back or offers the
// tray menu.
#include "TrayIcon.h"
#include "VantrelDlg.h"
#include "orvo/LogManager.h"
#include "res/Resource.h"

#include <shellapi.h>

#include <cstring>

UINT TaskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageA("TaskbarCreated");
    return message;
}

namespace {

// How long the end of the session waits for the log; the system gives a program a few seconds.
constexpr DWORD kEndSessionLogMilliseconds = 2000;

// The record's size is the platform's own: 64-bit builds have a larger one than 32-bit ones.
NOTIFYICONDATAA TrayIconData(HWND window) {
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = IDR_MAINFRAME;
    return data;
}

// The window of a modal dialog shown over the owner, which it disables: the topmost visible, enabled
// window of this thread that the owner owns, directly or through the dialogs between them. The
// system's last active popup cannot tell: bringing the owner forward has made the owner that one.
HWND OpenModalWindow(HWND owner) {
    struct Search {
        HWND owner;
        HWND found;
    } search{owner, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(parameter);
            if (window != s.owner && IsWindowVisible(window) && IsWindowEnabled(window) &&
                GetAncestor(window, GA_ROOTOWNER) == s.owner) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

bool CVantrelDlg::AddTrayIcon() {
    NOTIFYICONDATAA data = TrayIconData(m_hWnd);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayNotifyMessage;
    data.hIcon = m_hIcon;
    std::strncpy(data.szTip, "Vantrel", sizeof data.szTip - 1);
    return Shell_NotifyIconA(NIM_ADD, &data) != FALSE;
}

void CVantrelDlg::RemoveTrayIcon() {
    NOTIFYICONDATAA data = TrayIconData(m_hWnd);
    Shell_NotifyIconA(NIM_DELETE, &data);
}

void CVantrelDlg::HideToTray() {
    // A refused icon still hides the window: a second start of the program brings it back.
    AddTrayIcon();
    SendMessageA(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    ShowWindow(m_hWnd, SW_HIDE);
    m_bTray = 1;
}

void CVantrelDlg::RestoreFromTray() {
    // A second start can come while the tray menu is open: left open, it would keep every key from
    // the window it brings back.
    EndMenu();
    RemoveTrayIcon();
    ShowWindow(m_hWnd, SW_SHOW);
    m_bTray = 0;
    // Brought forward by a second start while a dialog of its own is open (the editor, a message
    // box), the window is disabled and takes no key: the dialog the user was in gets them again.
    if (!IsWindowEnabled(m_hWnd)) {
        if (HWND dialog = OpenModalWindow(m_hWnd)) {
            SetForegroundWindow(dialog);
        }
    }
}

LRESULT CVantrelDlg::OnTrayNotify(WPARAM, LPARAM lParam) {
    if (lParam == WM_LBUTTONDBLCLK) {
        RestoreFromTray();
    } else if (lParam == WM_RBUTTONDOWN) {
        m_Popup.Show();
    }
    return 0;
}

LRESULT CVantrelDlg::OnTaskbarCreated(WPARAM, LPARAM) {
    // A restarted shell has dropped every icon; without ours the hidden window could not come back.
    if (m_bTray) {
        AddTrayIcon();
    }
    return 0;
}

LRESULT CVantrelDlg::OnDestroy(WPARAM, LPARAM) {
    if (m_bTray) {
        RemoveTrayIcon();
    }
    UnregisterAllHotKeys();
    return 0;
}

LRESULT CVantrelDlg::OnEndSession(WPARAM ending, LPARAM) {
    // The process is ended without the exit that would write what the log still holds.
    if (ending) {
        Orvo::LogManager::WaitForQueuedRecords(kEndSessionLogMilliseconds);
    }
    return 0;
}
