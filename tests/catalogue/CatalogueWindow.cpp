/*
 * Builds a real top-level window with a list box and two text controls, and carries out on them
 * what the catalogue asks of its dialog: filling and clearing the list, pausing its drawing,
 * emptying the displays. The constructor passes the object's pointer to the window procedure,
 * which uses it to hand WM_HOTKEY to the catalogue. The readers fetch text from the controls
 * themselves, so tests see what the window holds.
 */
#include "CatalogueWindow.h"

#include "res/Resource.h"

namespace {

constexpr char kClassName[] = "VantrelCatalogueWindow";
constexpr int kListBox = IDC_LIST_PARAMETER;
constexpr int kHotKeyText = IDC_STATIC_HOTKEY_TEXT;
constexpr int kNameText = IDC_STATIC_NAME_TEXT;

std::string TextOf(HWND control) {
    // The reported length leaves out the terminating null, so one more is reserved and then cut
    // off again: "One" needs 4 characters and is resized to 3.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace

CatalogueWindow::CatalogueWindow() {
    // A window class can be registered once per process under a name, while each test creates its
    // own window; the static makes later constructors skip this.
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &CatalogueWindow::Procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kClassName;
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        return RegisterClassA(&windowClass) != 0;
    }();
    (void)registered;
    hwnd_ = CreateWindowExA(0, kClassName, "Catalogue", WS_OVERLAPPEDWINDOW, 200, 200, 520, 260, nullptr,
                            nullptr, GetModuleHandleA(nullptr), this);
    const auto child = [this](const char* className, DWORD style, int id, int top) {
        CreateWindowExA(0, className, " ", WS_CHILD | WS_VISIBLE | style, 4, top, 480,
                        id == kListBox ? 120 : 20, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                        GetModuleHandleA(nullptr), nullptr);
    };
    // Without LBS_SORT the list box appends each string at the end, so the items keep the order in
    // which the catalogue adds them.
    child("LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, kListBox, 4);
    child("STATIC", SS_SUNKEN, kHotKeyText, 130);
    child("STATIC", SS_SUNKEN, kNameText, 160);
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
}

CatalogueWindow::~CatalogueWindow() {
    DestroyWindow(hwnd_);
}

LRESULT CALLBACK CatalogueWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE arrives while CreateWindowExA is still running, before hwnd_ is assigned.
    // Messages that come even earlier find a null pointer, hence the check below.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<CatalogueWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (message == WM_HOTKEY && self != nullptr) {
        self->OnHotKey(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

std::vector<std::string> CatalogueWindow::ListItems() const {
    const HWND list = GetDlgItem(hwnd_, kListBox);
    std::vector<std::string> items;
    const auto count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::string text(static_cast<std::size_t>(SendMessageA(list, LB_GETTEXTLEN, i, 0)) + 1, '\0');
        text.resize(static_cast<std::size_t>(
            SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()))));
        items.push_back(text);
    }
    return items;
}

std::string CatalogueWindow::HotKeyDisplay() const {
    return TextOf(GetDlgItem(hwnd_, kHotKeyText));
}

void CatalogueWindow::ShowName(const std::string& name) {
    SetDlgItemTextA(hwnd_, kNameText, name.c_str());
}

ShortCutInfo CatalogueWindow::Record(const std::string& name, const HotKeyValue& hotKey,
                                     const std::string& path, const std::string& parameter) const {
    // The constructor takes the parameter before the path, the reverse of this method's own order.
    ShortCutInfo record(hwnd_, name, parameter, path);
    record.HotKey.SetValue(hotKey);
    return record;
}

void CatalogueWindow::ClearShortCutListBox() {
    SendDlgItemMessageA(hwnd_, kListBox, LB_RESETCONTENT, 0, 0);
}

void CatalogueWindow::AddToShortCutListBox(const std::string& name) {
    SendDlgItemMessageA(hwnd_, kListBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

void CatalogueWindow::SetShortCutListRedraw(bool redraw) {
    const HWND list = GetDlgItem(hwnd_, kListBox);
    SendMessageA(list, WM_SETREDRAW, redraw ? TRUE : FALSE, 0);
    // Changes made while drawing was off were not painted, so the whole list is invalidated once
    // it is on again.
    if (redraw) {
        InvalidateRect(list, nullptr, TRUE);
    }
}

void CatalogueWindow::ClearShortCutInfo() {
    SetDlgItemTextA(hwnd_, kHotKeyText, "");
    SetDlgItemTextA(hwnd_, kNameText, "");
}

std::string CatalogueWindow::ShownShortCutName() const {
    return TextOf(GetDlgItem(hwnd_, kNameText));
}
