#include "VantrelDlg.h"

#include "EditDlg.h"
#include "ShortCutLaunch.h"
#include "TrayIcon.h"
#include "orvo/Directory.h"
#include "orvo/FileUtil.h"
#include "orvo/ScopedOwners.h"
#include "res/MainDialogLayout.h"
#include "res/Resource.h"
#include "ui/MessageBox.h"

#include <shellapi.h>

namespace {

// The system-menu command of the information box; below 0xF000, so the system keeps its own.
constexpr UINT IDM_ABOUTBOX = 0x0010;

// Posted by the initialisation, so that what the load found is told once the window shows.
constexpr UINT kLoadNoticeMessage = WM_APP + 1;

// The catalogue's hot keys are registered once the window has painted its list: the first paint
// posts this message. The timer stands in for a window that is never painted (started minimised);
// its message comes only when nothing else is waiting, painting included.
constexpr UINT kRegisterHotKeysMessage = WM_APP;
constexpr UINT_PTR kRegisterHotKeysTimer = 1;

} // namespace

CVantrelDlg::CVantrelDlg(CWnd* parent)
    : CDialog(IDD_VANTREL_DIALOG, parent), m_bTray(0), m_Popup(m_hWnd),
      m_hIcon(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME))) {
    m_Popup.Add("&Exit", [this] { return OnMenuExit(); });
}

CVantrelDlg::~CVantrelDlg() = default;

ui::MessageMap CVantrelDlg::GetMessageMap() const {
    // The shell's announcement of a new task bar has no fixed number: it is known at run time only.
    static const ui::MessageMapEntry entries[] = {
        ui::OnMessage<&CVantrelDlg::OnSysCommand>(WM_SYSCOMMAND),
        ui::OnMessage<&CVantrelDlg::OnPaint>(WM_PAINT),
        ui::OnMessage<&CVantrelDlg::OnQueryDragIcon>(WM_QUERYDRAGICON),
        ui::OnCommand<&CVantrelDlg::OnLbnSelchangeListParameter>(LBN_SELCHANGE, IDC_LIST_PARAMETER),
        ui::OnCommand<&CVantrelDlg::OnBnClickedAdd>(BN_CLICKED, IDC_BUTTON_ADD),
        ui::OnCommand<&CVantrelDlg::OnBnClickedRemove>(BN_CLICKED, IDC_BUTTON_REMOVE),
        ui::OnMessage<&CVantrelDlg::OnClose>(WM_CLOSE),
        ui::OnMessage<&CVantrelDlg::OnTrayNotify>(kTrayNotifyMessage),
        ui::OnMessage<&CVantrelDlg::OnDestroy>(WM_DESTROY),
        ui::OnMessage<&CVantrelDlg::OnEndSession>(WM_ENDSESSION),
        ui::OnCommand<&CVantrelDlg::OnLbnDblclkList>(LBN_DBLCLK, IDC_LIST_PARAMETER),
        ui::OnMessage<&CVantrelDlg::OnHotKeyMessage>(WM_HOTKEY),
        ui::OnCommand<&CVantrelDlg::OnBnClickedEdit>(BN_CLICKED, IDC_BUTTON_EDIT),
        ui::OnMessage<&CVantrelDlg::OnDropFiles>(WM_DROPFILES),
        ui::OnMessage<&CVantrelDlg::OnTimer>(WM_TIMER),
        ui::OnMessage<&CVantrelDlg::RegisterPendingHotKeys>(kRegisterHotKeysMessage),
        ui::OnMessage<&CVantrelDlg::OnTaskbarCreated>(TaskbarCreatedMessage()),
        ui::OnMessage<&CVantrelDlg::OnLoadNotice>(kLoadNoticeMessage),
        ui::OnMessage<&CVantrelDlg::OnActivateApp>(WM_ACTIVATEAPP),
    };
    return entries;
}

void CVantrelDlg::DoDataExchange(CDataExchange& dx) {
    CDialog::DoDataExchange(dx);
    dx.Bind(IDC_LIST_PARAMETER, m_ShortCutListBox);
    dx.Bind(IDC_STATIC_HOTKEY_TEXT, m_HotKeyText);
    dx.Bind(IDC_STATIC_NAME_TEXT, m_NameText);
}

RECT CVantrelDlg::ShortCutIconRect() const {
    RECT place{kShortCutIconPlace.x, kShortCutIconPlace.y, kShortCutIconPlace.x, kShortCutIconPlace.y};
    MapDialogRect(m_hWnd, &place);
    // The system's icon size for this resolution, which DrawIcon draws at.
    return {place.left, place.top, place.left + GetSystemMetrics(SM_CXICON),
            place.top + GetSystemMetrics(SM_CYICON)};
}

bool CVantrelDlg::UpdateData(bool saveAndValidate) {
    const RECT icon = ShortCutIconRect();
    InvalidateRect(m_hWnd, &icon, TRUE);
    return CDialog::UpdateData(saveAndValidate);
}

bool CVantrelDlg::PreTranslateMessage(MSG& message) {
    const bool ours = m_hWnd && (message.hwnd == m_hWnd || IsChild(m_hWnd, message.hwnd));
    // Hidden in the tray, the window can still be the foreground one (the tray menu makes it so, and
    // it stays so when the menu closes without a choice): keys typed then are not meant for it.
    if (ours && message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST && !IsWindowVisible(m_hWnd)) {
        return true;
    }
    if (ours && message.message == WM_SYSKEYDOWN && message.wParam == VK_F4) {
        OnClose();
        return true;
    }
    // Enter launches the shortcut shown, whichever control has the focus; it never presses "&Edit".
    if (ours && message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
        OnLbnDblclkListParameter();
        return true;
    }
    return CDialog::PreTranslateMessage(message);
}

bool CVantrelDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    if (HMENU systemMenu = GetSystemMenu(m_hWnd, FALSE)) {
        // Read wide: the item's Korean text must not depend on the ANSI code page.
        wchar_t about[256] = {};
        if (LoadStringW(GetModuleHandleW(nullptr), IDS_ABOUTBOX, about, 256) > 0) {
            AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
            AppendMenuW(systemMenu, MF_STRING, IDM_ABOUTBOX, about);
        }
    }

    SendMessageA(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    // A missing or unreadable file is logged there; the dialog starts with an empty list.
    ReadShortCutList();
    if (!CfgKeepingNotice().empty()) {
        PostMessageA(m_hWnd, kLoadNoticeMessage, 0, 0);
    }
    // Thousands of registrations take a while: the window shows its list first.
    m_HotKeysPending = true;
    if (SetTimer(m_hWnd, kRegisterHotKeysTimer, USER_TIMER_MINIMUM, nullptr) == 0) {
        RegisterPendingHotKeys();
    }
    return true;
}

void CVantrelDlg::OnTimer(UINT_PTR timerId) {
    if (timerId == kRegisterHotKeysTimer) {
        RegisterPendingHotKeys();
    }
}

void CVantrelDlg::RegisterPendingHotKeys() {
    KillTimer(m_hWnd, kRegisterHotKeysTimer);
    if (m_HotKeysPending) {
        m_HotKeysPending = false;
        // Posted by the dialog's own first paint, which comes before its controls': the list is
        // drawn before the registrations, which keep the window from painting for a while.
        RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        EnableHotKeys(true);
    }
}

LRESULT CVantrelDlg::OnLoadNotice(WPARAM, LPARAM) {
    AfxMessageBox(CfgKeepingNotice(), MB_OK | MB_ICONWARNING);
    return 0;
}

void CVantrelDlg::OnSysCommand(UINT nID, LPARAM) {
    const UINT command = nID & 0xFFF0;
    if (command == IDM_ABOUTBOX) {
        ShowAboutBox();
    } else if (command == SC_MINIMIZE) {
        HideToTray();
    } else {
        Default();
    }
}

void CVantrelDlg::OnLbnSelchangeListParameter() {
    const int selection = m_ShortCutListBox.GetCurSel();
    if (selection == LB_ERR) {
        return;
    }
    if (const ShortCutInfo* record = FindShortCut(m_ShortCutListBox.GetText(selection))) {
        ShowShortCutInfo(*record);
    }
}

void CVantrelDlg::ShowShortCutInfo(const ShortCutInfo& record) {
    m_NameText.SetWindowText(record.Name);
    m_HotKeyText.SetWindowText(HotKeyDisplayText(record));
    UpdateData(false);
}

void CVantrelDlg::OnActivateApp(BOOL bActive, DWORD) {
    // The user is back from another program, which may have let go of a combination it held.
    if (!bActive || !RetryHotKeysHeldElsewhere()) {
        return;
    }
    if (const ShortCutInfo* shown = FindShortCut(m_NameText.GetWindowText())) {
        m_HotKeyText.SetWindowText(HotKeyDisplayText(*shown));
    }
}

void CVantrelDlg::ClearShortCutInfo() {
    m_NameText.SetWindowText("");
    m_HotKeyText.SetWindowText("");
}

void CVantrelDlg::OnBnClickedAdd() {
    ShortCutInfo record(m_hWnd);
    if (EditShortCut(record)) {
        AddShortCut(record);
    }
}

void CVantrelDlg::AddShortCut(const ShortCutInfo& record) {
    InsertShortCut(record);
    RefreshShortCutList();
    SaveShortCutListOrWarn();
}

void CVantrelDlg::OnBnClickedRemove() {
    const int selection = m_ShortCutListBox.GetCurSel();
    if (selection == LB_ERR) {
        AfxMessageBox("You are not select Shotcut.", MB_OK);
        return;
    }
    if (!RemoveShortCut(m_ShortCutListBox.GetText(selection))) {
        return;
    }
    RefreshShortCutList();
    ClearShortCutInfo();
    SaveShortCutListOrWarn();
}

void CVantrelDlg::OnBnClickedEdit() {
    const int selection = m_ShortCutListBox.GetCurSel();
    if (selection == LB_ERR) {
        AfxMessageBox("You are not select Shortcut.", MB_OK);
        return;
    }
    const std::string key = m_ShortCutListBox.GetText(selection);
    ShortCutInfo* record = FindShortCut(key);
    if (record == nullptr) {
        AfxMessageBox("Not find shortcut Information", MB_OK);
        return;
    }
    if (!EditShortCut(*record)) {
        return;
    }
    if (record->Name != key) {
        // Moved under its new name; a change of letter case alone moves it too, so that the name the
        // list and the file show is always the one it is found by.
        const std::string newName = record->Name;
        if (ReKeyShortCut(key)) {
            RefreshShortCutList();
        }
        // The list has no selection after the rebuild; the displays follow the record, so that
        // Enter launches it under its new name.
        if (const ShortCutInfo* moved = FindShortCut(newName)) {
            ShowShortCutInfo(*moved);
        }
    } else {
        OnLbnSelchangeListParameter();
    }
    SaveShortCutListOrWarn();
}

bool CVantrelDlg::EditShortCut(ShortCutInfo& record) {
    // Only an entry of the catalogue can be renamed onto another entry; a new record under a taken
    // name is simply not inserted.
    const bool isEntry = FindShortCut(record.Name) == &record;

    // An editor opened before the first registration (a file dropped on a window that has not
    // painted yet) finds nothing to release, and the editor's own message loop must not run the
    // pending registration while it is open: its closing registers every hot key in any case.
    if (m_HotKeysPending) {
        KillTimer(m_hWnd, kRegisterHotKeysTimer);
        m_HotKeysPending = false;
    } else {
        EnableHotKeys(false);
    }
    // The editor writes into a copy, so that the record keeps its values unless the checks pass.
    ShortCutInfo edited = record;
    CEditDlg editor(&edited, &m_ShortCutMap, nullptr);
    const INT_PTR result = editor.DoModal();

    std::string refusal;
    bool accepted = false;
    // Only a confirmed editor counts: a dialog that could not be shown, or one ended by a quit
    // message, changed nothing the user meant.
    if (result == IDOK) {
        const ShortCutInfo* holder =
            isEntry && edited.Name != record.Name ? FindShortCut(edited.Name) : nullptr;
        if (edited.Name.empty()) {
            refusal = "This application must have shortcut-name. Please type shortcut-name.";
        } else if (edited.Path.empty()) {
            refusal = "This application must have program-path. Please type program-path.";
        } else if (holder != nullptr && holder != &record) {
            refusal = "The shortcut-name \"" + edited.Name + "\" is already used by another shortcut. \"" +
                      record.Name + "\" was not changed.";
        } else {
            record.Name = edited.Name;
            record.Path = edited.Path;
            record.Parameter = edited.Parameter;
            record.HotKey.CopyValue(edited.HotKey);
            accepted = true;
        }
    }
    EnableHotKeys(true);

    if (!refusal.empty()) {
        AfxMessageBox(refusal, MB_OK);
    }
    return accepted;
}

LRESULT CVantrelDlg::OnClose(WPARAM, LPARAM) {
    if (AfxMessageBox("Are you really quit?", MB_YESNO) == IDYES) {
        EndDialog(0);
    }
    return 0;
}

bool CVantrelDlg::OnMenuExit() {
    PostMessageA(m_hWnd, WM_QUIT, 0, 0);
    return true;
}

void CVantrelDlg::OnPaint() {
    if (IsIconic(m_hWnd)) {
        const Orvo::ScopedPaint paint(m_hWnd);
        SendMessageA(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(paint.Get()), 0);
        RECT client{};
        GetClientRect(m_hWnd, &client);
        const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
        const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
        DrawIcon(paint.Get(), x, y, m_hIcon);
    } else {
        Default();
    }
    DrawShortCutIcon();
    if (m_HotKeysPending) {
        PostMessageA(m_hWnd, kRegisterHotKeysMessage, 0, 0);
    }
}

void CVantrelDlg::DrawShortCutIcon() {
    const ShortCutInfo* record = FindShortCut(m_NameText.GetWindowText());
    if (record == nullptr) {
        return;
    }
    HINSTANCE instance = GetModuleHandleA(nullptr);
    const std::string target = TargetPath(*record);
    const Orvo::ScopedIcon extracted(ExtractIconA(instance, target.c_str(), 0));
    HICON icon = nullptr;
    if (extracted) {
        icon = extracted.Get();
    } else if (Orvo::FileUtil::IsFile(target)) {
        icon = reinterpret_cast<HICON>(SendMessageA(m_hWnd, WM_GETICON, ICON_BIG, 0));
    } else {
        icon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_FOLDER));
    }
    if (const Orvo::ScopedWindowDC dc(m_hWnd); dc) {
        const RECT place = ShortCutIconRect();
        DrawIcon(dc.Get(), place.left, place.top, icon);
    }
}

void CVantrelDlg::OnLbnDblclkList() {
    OnLbnDblclkListParameter();
}

void CVantrelDlg::SaveShortCutListOrWarn() {
    if (!SaveShortCutList()) {
        AfxMessageBox("The shortcut list could not be saved to " +
                          Orvo::Directory::PathCanonicalizeA(".\\" + m_CfgFileName) +
                          ". The last change is kept only until Vantrel ends.",
                      MB_OK | MB_ICONWARNING);
    }
}
