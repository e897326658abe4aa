/*
 * Runs a modal dialog on top of a modeless system window: DoModal creates it, disables the owner
 * and pumps messages until EndDialog raises a flag or the window is gone. Meanwhile the system
 * calls DialogProc, which finds the object through DWLP_USER and passes the message to Route.
 * Route tries the message map first, then the built-in OK and Cancel. UpdateData moves values
 * between controls and object through DoDataExchange.
 */
#include "ui/Dialog.h"

#include "DialogTemplate.h"
#include "ui/WinApp.h"

// A missing control marks the whole exchange as failed, so UpdateData returns false and OnOK
// leaves the dialog open.
void CDataExchange::Bind(int controlId, CWnd& control) {
    control.m_hWnd = GetDlgItem(m_pDialog->m_hWnd, controlId);
    if (!control.m_hWnd) {
        m_bSucceeded = false;
    }
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nTemplateId(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal() {
    const ui::DialogTemplate dialogTemplate(m_nTemplateId);
    if (!dialogTemplate.Loaded()) {
        return -1;
    }
    HWND owner = m_pParentWnd && m_pParentWnd->m_hWnd ? GetAncestor(m_pParentWnd->m_hWnd, GA_ROOT)
                                                      : ui::DefaultOwner();
    // Reset before creation, because WM_INITDIALOG arrives inside the create call and OnInitDialog
    // may already end the dialog.
    m_bEnded = false;
    m_nModalResult = -1;
    // Disabled before the dialog exists, so that its initialisation already sees itself modal.
    const bool disableOwner = owner && IsWindowEnabled(owner);
    if (disableOwner) {
        EnableWindow(owner, FALSE);
    }
    // Wide creation keeps the template's texts (and those set later) independent of the ANSI code page.
    HWND hwnd = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate.Get(), owner, DialogProc,
                                           reinterpret_cast<LPARAM>(this));
    if (!hwnd) {
        if (disableOwner) {
            EnableWindow(owner, TRUE);
        }
        return -1;
    }
    if (!m_bEnded && IsWindow(hwnd) && !IsWindowVisible(hwnd)) {
        ShowWindow(hwnd, SW_SHOWNORMAL);
    }
    RunModalLoop();
    // The owner must be usable again before this window goes, so that it takes the activation.
    if (disableOwner) {
        EnableWindow(owner, TRUE);
    }
    if (IsWindow(hwnd)) {
        if (owner && GetActiveWindow() == hwnd) {
            SetActiveWindow(owner);
        }
        DestroyWindow(hwnd);
    }
    return m_nModalResult;
}

void CDialog::RunModalLoop() {
    MSG message{};
    while (!m_bEnded && m_hWnd) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == -1) {
            break;
        }
        // WM_QUIT has now left the queue; posting it again with its exit code lets the outer loop
        // end too.
        if (got == 0) {
            m_nModalResult = -1;
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (!PreTranslateMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// Destroys nothing: DoModal does that once the loop sees the flag, so a handler can still use its
// window after this call.
void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    m_bEnded = true;
}

bool CDialog::UpdateData(bool saveAndValidate) {
    CDataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return dx.Succeeded();
}

ui::MessageMap CDialog::GetMessageMap() const {
    return {};
}

void CDialog::DoDataExchange(CDataExchange&) {}

// True means IsDialogMessageW has already processed the message, keyboard navigation included, so
// the loop must not dispatch it again.
bool CDialog::PreTranslateMessage(MSG& message) {
    if (!m_hWnd || (message.hwnd != m_hWnd && !IsChild(m_hWnd, message.hwnd))) {
        return false;
    }
    return IsDialogMessageW(m_hWnd, &message) != FALSE;
}

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CDialog::OnOK() {
    if (UpdateData(true)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

// Relies on m_Current, so it is meaningful only while Route is running a handler.
LRESULT CDialog::Default() {
    return DefWindowProcW(m_hWnd, m_Current.message, m_Current.first, m_Current.second);
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM first, LPARAM second) {
    CDialog* dialog = nullptr;
    if (message == WM_INITDIALOG) {
        dialog = reinterpret_cast<CDialog*>(second);
        // Stored with m_hWnd before OnInitDialog runs, whose UpdateData looks up controls through
        // that handle.
        SetWindowLongPtrW(hwnd, DWLP_USER, second);
        dialog->m_hWnd = hwnd;
    } else {
        dialog = reinterpret_cast<CDialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    }
    // Messages before WM_INITDIALOG (WM_SETFONT and the like) find no object yet.
    if (!dialog) {
        return FALSE;
    }
    // Detaches the object from the dying window; the null handle also stops RunModalLoop.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, DWLP_USER, 0);
        dialog->m_hWnd = nullptr;
        return FALSE;
    }
    return dialog->Route(message, first, second);
}

INT_PTR CDialog::Route(UINT message, WPARAM first, LPARAM second) {
    // A handler may cause another message to be sent here, so the outer one is put back for its
    // Default call.
    const CurrentMessage outer = m_Current;
    m_Current = {message, first, second};
    INT_PTR handled = FALSE;
    LRESULT result = 0;
    // The result here tells the system whether to set the default focus, so it skips
    // DWLP_MSGRESULT.
    if (message == WM_INITDIALOG) {
        handled = OnInitDialog() ? TRUE : FALSE;
        m_Current = outer;
        return handled;
    }
    if (RouteThroughMap(message, first, second, result)) {
        handled = TRUE;
    } else if (message == WM_COMMAND && HIWORD(first) == BN_CLICKED && LOWORD(first) == IDOK) {
        OnOK();
        handled = TRUE;
    } else if (message == WM_COMMAND && HIWORD(first) == BN_CLICKED && LOWORD(first) == IDCANCEL) {
        OnCancel();
        handled = TRUE;
    }
    m_Current = outer;
    if (!handled) {
        return FALSE;
    }
    switch (message) {
    // These few answer through the procedure's own result.
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_QUERYDRAGICON:
    case WM_VKEYTOITEM:
        return static_cast<INT_PTR>(result);
    default:
        // The handler may have destroyed the window, which clears m_hWnd.
        if (m_hWnd) {
            SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, result);
        }
        return TRUE;
    }
}

// The first matching entry wins. For WM_COMMAND a first of 0x00000001 splits into notification 0
// (BN_CLICKED) and control 1 (IDOK); an entry for that pair replaces OnOK.
bool CDialog::RouteThroughMap(UINT message, WPARAM first, LPARAM second, LRESULT& result) {
    for (const ui::MessageMapEntry& entry : GetMessageMap()) {
        if (entry.message != message) {
            continue;
        }
        if (message == WM_COMMAND &&
            (entry.notification != HIWORD(first) || entry.controlId != LOWORD(first))) {
            continue;
        }
        result = entry.invoke(*this, first, second);
        return true;
    }
    return false;
}
