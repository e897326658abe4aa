#include "EditDlg.h"

#include "orvo/Directory.h"
#include "orvo/ScopedOwners.h"
#include "res/Resource.h"
#include "ui/FileDialog.h"

#include <shlobj.h>

namespace {

constexpr const char* kFileFilter = "All Files(*.*)|*.*|Execute Files(*.exe)|*.exe||";
constexpr const char* kFolderTitle = "Select Folder";

// The modifier keys themselves: held alone they make no hot key.
bool IsModifierKey(std::uint32_t vk) {
    switch (vk) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_LSHIFT:
    case VK_RSHIFT:
        return true;
    default:
        return false;
    }
}

// The modifiers held now (or pressed since the last query), read in a fixed order; the right-hand
// Win and Shift keys are asked only when the left-hand one is up.
std::uint32_t HeldModifiers() {
    std::uint32_t modifier = 0;
    if (GetAsyncKeyState(VK_CONTROL)) {
        modifier |= MOD_CONTROL;
    }
    if (GetAsyncKeyState(VK_MENU)) {
        modifier |= MOD_ALT;
    }
    if (GetAsyncKeyState(VK_LWIN) || GetAsyncKeyState(VK_RWIN)) {
        modifier |= MOD_WIN;
    }
    if (GetAsyncKeyState(VK_LSHIFT) || GetAsyncKeyState(VK_RSHIFT)) {
        modifier |= MOD_SHIFT;
    }
    return modifier;
}

// The shell's folder browser needs COM on the calling thread.
class ComApartment {
public:
    ComApartment() : m_hResult(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(m_hResult)) {
            CoUninitialize();
        }
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT m_hResult;
};

} // namespace

CEditDlg::CEditDlg(ShortCutInfo* pShortCutInfo, const ShortCutCatalogue::ShortCutMap* pShortCutMap,
                   CWnd* pParent)
    : CDialogEx(IDD_EDIT_DIALOG, pParent), m_pShortCutInfo(pShortCutInfo), m_HotKey(pShortCutInfo->HotKey),
      m_pShortCutMap(pShortCutMap) {}

CEditDlg::~CEditDlg() = default;

ui::MessageMap CEditDlg::GetMessageMap() const {
    static constexpr ui::MessageMapEntry entries[] = {
        ui::OnCommand<&CEditDlg::OnBnClickedFile>(BN_CLICKED, IDC_BUTTON_FILE),
        ui::OnCommand<&CEditDlg::OnBnClickedFolder>(BN_CLICKED, IDC_BUTTON_FOLDER),
        ui::OnCommand<&CEditDlg::OnBnClickedOk>(BN_CLICKED, IDC_BUTTON_OK),
        ui::OnCommand<&CEditDlg::OnBnClickedCancel>(BN_CLICKED, IDC_BUTTON_CANCEL),
        ui::OnCommand<&CEditDlg::OnEnChangeHotKey>(EN_CHANGE, IDC_EDIT_HOTKEY),
    };
    return entries;
}

void CEditDlg::DoDataExchange(CDataExchange& dx) {
    CDialogEx::DoDataExchange(dx);
    dx.Bind(IDC_EDIT_NAME, m_EditName);
    dx.Bind(IDC_EDIT_PATH, m_EditPath);
    dx.Bind(IDC_EDIT_PARAMETER, m_EditParameter);
    dx.Bind(IDC_EDIT_HOTKEY, m_EditHotKey);
}

bool CEditDlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    m_EditName.SetWindowText(m_pShortCutInfo->Name);
    m_EditPath.SetWindowText(m_pShortCutInfo->Path);
    m_EditParameter.SetWindowText(m_pShortCutInfo->Parameter);
    // The working hot key is the record's own until a key is captured, so that confirming without
    // touching the field keeps the shortcut's combination.
    ShowWorkingHotKey();
    return true;
}

bool CEditDlg::PreTranslateMessage(MSG& message) {
    const auto vk = static_cast<std::uint32_t>(message.wParam);
    const bool inField = GetFocus() == m_EditHotKey.m_hWnd;
    if (!inField || (message.message != WM_KEYDOWN && message.message != WM_KEYUP)) {
        // A release outside the field ends a press the field saw (the Tab that moved the focus on).
        if (message.message == WM_KEYUP || message.message == WM_SYSKEYUP) {
            m_KeysDownInField.reset(vk & 0xFF);
        }
        return CDialogEx::PreTranslateMessage(message);
    }
    if (message.message == WM_KEYDOWN) {
        m_KeysDownInField.set(vk & 0xFF);
    } else if (!m_KeysDownInField.test(vk & 0xFF)) {
        // Pressed elsewhere and released here: the Tab that brought the focus in, the Escape that
        // closed the field's menu. Taken, it would replace the hot key the user never touched.
        return CDialogEx::PreTranslateMessage(message);
    } else {
        m_KeysDownInField.reset(vk & 0xFF);
    }
    if (vk == VK_BACK) {
        ClearHotKey();
        return false;
    }
    if (IsModifierKey(vk)) {
        return false;
    }
    const HotKeyValue candidate{HeldModifiers(), vk};
    if (IsHeldByCatalogue(candidate)) {
        ClearHotKey();
        return false;
    }
    // The working copy is never registered while the editor is open; the refusal it logs is
    // expected and changes nothing.
    m_HotKey.Unregister();
    m_HotKey.SetValue(candidate);
    ShowWorkingHotKey();
    // The key then does what it does in any dialog: Tab moves on, Enter confirms, Escape cancels.
    return CDialogEx::PreTranslateMessage(message);
}

void CEditDlg::ClearHotKey() {
    m_HotKey.SetValue({});
    ShowWorkingHotKey();
}

void CEditDlg::ShowWorkingHotKey() {
    // Set before the text, whose change comes back through OnEnChangeHotKey at once.
    m_ShownHotKey = m_HotKey.ToString();
    m_EditHotKey.SetWindowText(m_ShownHotKey);
}

void CEditDlg::OnEnChangeHotKey() {
    // The field's own editing (its context menu's Cut, Delete and Paste, a typed character before its
    // key's release) must not leave it showing a combination other than the one Ok keeps. A field
    // emptied that way is an erase, as Backspace is; any other text gives way to the working value's.
    const std::string text = m_EditHotKey.GetWindowText();
    if (text == m_ShownHotKey) {
        return;
    }
    if (text.empty()) {
        m_HotKey.SetValue({});
        m_ShownHotKey.clear();
        return;
    }
    m_EditHotKey.SetWindowText(m_ShownHotKey);
}

bool CEditDlg::IsHeldByCatalogue(const HotKeyValue& combination) const {
    for (const auto& [name, record] : *m_pShortCutMap) {
        if (record.HotKey.GetValue() == combination) {
            return true;
        }
    }
    return false;
}

void CEditDlg::OnBnClickedFile() {
    const std::string path = m_EditPath.GetWindowText();
    // Without OFN_NOCHANGEDIR a confirmed choice would move the process's current directory, and
    // with it the catalogue file and the log, into the folder the user browsed to.
    CFileDialog dialog(nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR,
                       kFileFilter);
    dialog.SetInitialDirectory(path);
    if (dialog.DoModal() != IDCANCEL) {
        m_EditPath.SetWindowText(dialog.GetPathName());
    }
}

void CEditDlg::OnBnClickedFolder() {
    // Kept alive until the browser has closed: its callback reads it.
    const std::string directory = Orvo::Directory::GetDirPart(m_EditPath.GetWindowText(), "\\");
    const ComApartment com;

    BROWSEINFOA info{};
    info.hwndOwner = m_hWnd;
    info.lpszTitle = kFolderTitle;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = BrowseCallbackProc;
    info.lParam = reinterpret_cast<LPARAM>(directory.c_str());
    const Orvo::ScopedComMemory<PIDLIST_ABSOLUTE> item(SHBrowseForFolderA(&info));
    if (!item) {
        return;
    }
    char path[MAX_PATH] = {};
    if (SHGetPathFromIDListA(item.Get(), path)) {
        m_EditPath.SetWindowText(path);
    }
}

int CALLBACK CEditDlg::BrowseCallbackProc(HWND hwnd, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED) {
        // Wine's browser walks its tree to the path comparing item ids byte by byte, and a folder's
        // item id holds its last-access time. Reading a folder for the first time since its content
        // changed moves that time (Linux's relatime), so a walk that reads the path that first time
        // stops at the folder above the changed one. By the second walk the times have settled.
        // Windows does not use the result; sending the selection again there selects it again.
        if (!SendMessageA(hwnd, BFFM_SETSELECTIONA, TRUE, data)) {
            SendMessageA(hwnd, BFFM_SETSELECTIONA, TRUE, data);
        }
    }
    return 0;
}

void CEditDlg::OnBnClickedOk() {
    m_pShortCutInfo->Name = m_EditName.GetWindowText();
    m_pShortCutInfo->Path = m_EditPath.GetWindowText();
    m_pShortCutInfo->Parameter = m_EditParameter.GetWindowText();
    m_pShortCutInfo->HotKey.CopyValue(m_HotKey);
    EndDialog(IDOK);
}

void CEditDlg::OnBnClickedCancel() {
    EndDialog(IDCANCEL);
}
