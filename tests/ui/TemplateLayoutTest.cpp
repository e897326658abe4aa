// The dialog templates of the program's resources, as the system builds them into windows: the
// controls, their ids, texts, styles and tab order, labels beside what they name, nothing on top of
// anything else, and the fonts.
#include "Driver.h"
#include "LayerTestIds.h"
#include "OpenTemplate.h"
#include "TextFit.h"
#include "orvo/ScopedOwners.h"
#include "res/Resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

struct ExpectedControl {
    int id;
    std::wstring className;
    std::wstring text;
    DWORD styles;   // bits that must be set
    DWORD typeMask; // the control's type field, compared whole with the low bits of styles
    bool takesFocus;
    // A border, which the dialog manager may turn into a sunken client edge.
    bool bordered = false;
};

constexpr DWORD kNoType = 0;

// The dialog manager converts a control's origin and its size each on their own, as here.
RECT InDialogUnits(HWND dialog, const RECT& units) {
    RECT r = units;
    MapDialogRect(dialog, &r);
    return {r.left, r.top, r.left + r.right, r.top + r.bottom};
}

RECT ClientPlace(HWND dialog, HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool SystemHasFont(const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcscpy(wanted.lfFaceName, face);
    bool found = false;
    const Orvo::ScopedWindowDC screen(nullptr);
    EnumFontFamiliesExW(screen.Get(), &wanted, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// The faces the dialog layer gives a dialog whose own face is missing, too wide for its texts or
// without one of their characters.
bool IsSystemDialogFace(const std::wstring& face) {
    for (const wchar_t* known : {L"MS Shell Dlg", L"MS Shell Dlg 2", L"Microsoft Sans Serif",
                                 L"MS Sans Serif", L"Tahoma", L"Segoe UI", L"DejaVu Sans"}) {
        if (face == known) {
            return true;
        }
    }
    return false;
}

HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

// The controls in creation order, each of its class with its text and styles, and the tab order.
void ExpectControls(HWND dialog, const std::vector<ExpectedControl>& controls) {
    HWND child = GetWindow(dialog, GW_CHILD);
    std::vector<int> tabOrder;
    for (const ExpectedControl& listed : controls) {
        SCOPED_TRACE(listed.id);
        // Template order is creation order, first child first.
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(GetDlgCtrlID(child), listed.id);
        HWND control = GetDlgItem(dialog, listed.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(ClassOf(control), listed.className);
        EXPECT_EQ(gui::WindowText(control), listed.text);
        const auto style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
        EXPECT_EQ(style & (listed.styles & ~listed.typeMask), listed.styles & ~listed.typeMask);
        EXPECT_EQ(style & listed.typeMask, listed.styles & listed.typeMask);
        EXPECT_TRUE(style & WS_VISIBLE);
        const auto exStyle = static_cast<DWORD>(GetWindowLongW(control, GWL_EXSTYLE));
        EXPECT_EQ(listed.bordered, (style & WS_BORDER) != 0 || (exStyle & WS_EX_CLIENTEDGE) != 0);
        if (listed.takesFocus) {
            tabOrder.push_back(listed.id);
        }
        child = GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_EQ(child, nullptr) << "more controls than the template lists";

    std::vector<int> walked;
    HWND item = GetNextDlgTabItem(dialog, nullptr, FALSE);
    for (std::size_t i = 0; item && i < tabOrder.size(); ++i) {
        walked.push_back(GetDlgCtrlID(item));
        item = GetNextDlgTabItem(dialog, item, FALSE);
    }
    EXPECT_EQ(walked, tabOrder);
}

// The dialog manager rounds a control's origin and its size each on their own, so that controls the
// template puts edge to edge may share a column or row of pixels.
constexpr LONG kRounding = 1;

// Every control lies inside the client area, and none covers another.
void ExpectInsideAndApart(HWND dialog) {
    RECT client{};
    GetClientRect(dialog, &client);
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        const RECT a = ClientPlace(dialog, children[i]);
        SCOPED_TRACE(GetDlgCtrlID(children[i]));
        EXPECT_TRUE(a.left >= client.left && a.top >= client.top && a.right <= client.right &&
                    a.bottom <= client.bottom)
            << "outside the client area";
        for (std::size_t j = i + 1; j < children.size(); ++j) {
            const RECT b = ClientPlace(dialog, children[j]);
            const LONG across = std::min(a.right, b.right) - std::max(a.left, b.left);
            const LONG down = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
            EXPECT_FALSE(across > kRounding && down > kRounding)
                << "covers control " << GetDlgCtrlID(children[j]);
        }
    }
}

enum class Side { LeftOf, RightOf, Above };

// Where one control stands to another: beside it in the same row, or above it in the same column.
struct Placement {
    int id;
    Side side;
    int of;
};

void ExpectPlacements(HWND dialog, const std::vector<Placement>& placements) {
    for (const Placement& p : placements) {
        SCOPED_TRACE(std::to_string(p.id) + " beside or above " + std::to_string(p.of));
        const RECT a = ClientPlace(dialog, GetDlgItem(dialog, p.id));
        const RECT b = ClientPlace(dialog, GetDlgItem(dialog, p.of));
        const bool sameRow = a.top < b.bottom && b.top < a.bottom;
        const bool sameColumn = a.left < b.right && b.left < a.right;
        switch (p.side) {
        case Side::LeftOf:
            EXPECT_TRUE(sameRow && a.right <= b.left + kRounding);
            break;
        case Side::RightOf:
            EXPECT_TRUE(sameRow && b.right <= a.left + kRounding);
            break;
        case Side::Above:
            EXPECT_TRUE(sameColumn && a.bottom <= b.top + kRounding);
            break;
        }
    }
}

// The frame: the style bits the dialog must have and those it must not.
void ExpectFrame(HWND dialog, std::initializer_list<DWORD> present, DWORD absent) {
    const auto style = static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE));
    for (DWORD bit : present) {
        EXPECT_TRUE(style & bit) << std::hex << bit;
    }
    EXPECT_FALSE(style & absent);
}

// What a dialog's behaviour depends on in its layout: its controls, nothing covering anything else,
// and where some stand to others.
struct DialogLayout {
    std::vector<ExpectedControl> controls;
    std::vector<Placement> placements;
};

void ExpectLayout(HWND dialog, const DialogLayout& layout) {
    ExpectControls(dialog, layout.controls);
    ExpectInsideAndApart(dialog);
    ExpectPlacements(dialog, layout.placements);
}

constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kButtonType = BS_TYPEMASK;
// The list shows its vertical scroll bar only once there is something to scroll (tested below).
constexpr DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_TABSTOP;

// Each label on its field's left; the file and folder buttons after the path, the hint that
// Backspace erases pointing at the hot key; the buttons below the fields.
const DialogLayout kEditorLayout{
    {
        {IDC_EDIT_NAME, L"Edit", L"", kEdit, kNoType, true, true},
        {IDC_EDIT_PATH, L"Edit", L"", kEdit, kNoType, true, true},
        {IDC_BUTTON_FILE, L"Button", L"&File", kPush, kButtonType, true},
        {IDC_BUTTON_FOLDER, L"Button", L"Fol&der", kPush, kButtonType, true},
        {IDC_EDIT_PARAMETER, L"Edit", L"", kEdit, kNoType, true, true},
        {IDC_EDIT_HOTKEY, L"Edit", L"", kEdit, kNoType, true, true},
        {IDC_BUTTON_OK, L"Button", L"&Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, kButtonType, true},
        {IDC_BUTTON_CANCEL, L"Button", L"&Cancel", kPush, kButtonType, true},
        {IDC_STATIC_PATH, L"Static", L"Path", SS_RIGHT, SS_TYPEMASK, false},
        {IDC_STATIC_PARAMETER, L"Static", L"Parameter", SS_RIGHT, SS_TYPEMASK, false},
        {IDC_STATIC_NAME, L"Static", L"Name", SS_RIGHT, SS_TYPEMASK, false},
        {IDC_STATIC_HOTKEY, L"Static", L"HotKey", SS_RIGHT, SS_TYPEMASK, false},
        {IDC_STATIC_ERASE, L"Static", L"\u2190 To Erase", SS_RIGHT, SS_TYPEMASK, false},
    },
    {
        {IDC_STATIC_NAME, Side::LeftOf, IDC_EDIT_NAME},
        {IDC_STATIC_PATH, Side::LeftOf, IDC_EDIT_PATH},
        {IDC_STATIC_PARAMETER, Side::LeftOf, IDC_EDIT_PARAMETER},
        {IDC_STATIC_HOTKEY, Side::LeftOf, IDC_EDIT_HOTKEY},
        {IDC_BUTTON_FILE, Side::RightOf, IDC_EDIT_PATH},
        {IDC_BUTTON_FOLDER, Side::RightOf, IDC_BUTTON_FILE},
        {IDC_STATIC_ERASE, Side::RightOf, IDC_EDIT_HOTKEY},
        {IDC_EDIT_NAME, Side::Above, IDC_EDIT_PATH},
        {IDC_EDIT_PATH, Side::Above, IDC_EDIT_PARAMETER},
        {IDC_EDIT_PARAMETER, Side::Above, IDC_EDIT_HOTKEY},
        {IDC_EDIT_HOTKEY, Side::Above, IDC_BUTTON_OK},
        {IDC_BUTTON_OK, Side::LeftOf, IDC_BUTTON_CANCEL},
    },
};

// The list under its label and the buttons that change it; below it the hot key and the name of
// the selected shortcut, each with its label, and the button that edits it.
const DialogLayout kMainLayout{
    {
        {IDC_LIST_PARAMETER, L"ListBox", L"", kList, kNoType, true, true},
        {IDC_BUTTON_ADD, L"Button", L"&Add", kPush, kButtonType, true},
        {IDC_BUTTON_REMOVE, L"Button", L"&Remove", kPush, kButtonType, true},
        {IDC_BUTTON_EDIT, L"Button", L"&Edit", kPush, kNoType, true},
        {IDC_STATIC_NAME, L"Static", L"Shotcut Name", SS_LEFT, SS_TYPEMASK, false},
        {IDC_STATIC_LIST, L"Static", L"Shortcut List", SS_LEFT, SS_TYPEMASK, false},
        {IDC_STATIC_HOTKEY, L"Static", L"HotKey", SS_LEFT, SS_TYPEMASK, false},
        {IDC_STATIC_HOTKEY_TEXT, L"Static", L" ", SS_SUNKEN, kNoType, false},
        {IDC_STATIC_NAME_TEXT, L"Static", L" ", SS_SUNKEN, kNoType, false},
    },
    {
        {IDC_STATIC_LIST, Side::Above, IDC_LIST_PARAMETER},
        {IDC_BUTTON_ADD, Side::Above, IDC_LIST_PARAMETER},
        {IDC_BUTTON_ADD, Side::LeftOf, IDC_BUTTON_REMOVE},
        {IDC_LIST_PARAMETER, Side::Above, IDC_BUTTON_EDIT},
        {IDC_LIST_PARAMETER, Side::Above, IDC_STATIC_HOTKEY_TEXT},
        {IDC_STATIC_HOTKEY, Side::LeftOf, IDC_STATIC_HOTKEY_TEXT},
        {IDC_STATIC_HOTKEY_TEXT, Side::LeftOf, IDC_BUTTON_EDIT},
        {IDC_STATIC_NAME, Side::Above, IDC_STATIC_NAME_TEXT},
    },
};

TEST(DialogTemplates, EditorShowsItsControlsApartEachLabelBesideItsField) {
    OpenTemplate editor(IDD_EDIT_DIALOG, L"Edit Shortcut");
    HWND dialog = editor.Window();
    ASSERT_NE(dialog, nullptr);

    ExpectFrame(dialog, {WS_POPUP, WS_CAPTION, WS_SYSMENU, DS_MODALFRAME},
                WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    // The template's own face, unless its texts do not fit in it here (TextFitTest).
    EXPECT_TRUE(IsSystemDialogFace(ui_test::FontFace(dialog)));

    ExpectLayout(dialog, kEditorLayout);
    // The hot key field takes typed keys; it only looks like a display.
    EXPECT_FALSE(GetWindowLongW(GetDlgItem(dialog, IDC_EDIT_HOTKEY), GWL_STYLE) & ES_READONLY);
    // The first control in tab order, the Name field, has the focus.
    EXPECT_EQ(GetDlgCtrlID(FocusOf(dialog)), IDC_EDIT_NAME);
}

TEST(DialogTemplates, MainDialogShowsItsControlsApartEachLabelBesideWhatItNames) {
    OpenTemplate main(IDD_VANTREL_DIALOG, L"Vantrel");
    HWND dialog = main.Window();
    ASSERT_NE(dialog, nullptr);

    ExpectFrame(dialog, {WS_POPUP, WS_VISIBLE, WS_CAPTION, WS_SYSMENU, WS_MINIMIZEBOX, DS_MODALFRAME},
                WS_THICKFRAME | WS_MAXIMIZEBOX);
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE));
    EXPECT_TRUE(exStyle & WS_EX_APPWINDOW);
    EXPECT_TRUE(exStyle & WS_EX_ACCEPTFILES);
    // The template asks for DotumChe, which many systems lack; the dialog then uses one of the
    // system's own faces.
    const std::wstring face = ui_test::FontFace(dialog);
    EXPECT_TRUE(face == L"\uB3CB\uC6C0\uCCB4" ? SystemHasFont(face.c_str()) : IsSystemDialogFace(face));

    ExpectLayout(dialog, kMainLayout);
    HWND list = GetDlgItem(dialog, IDC_LIST_PARAMETER);
    EXPECT_FALSE(GetWindowLongW(list, GWL_STYLE) & LBS_SORT);
    for (int i = 0; i < 40; ++i) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"entry"));
    }
    EXPECT_TRUE(GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL);
    // "&Edit" is the dialog's default button.
    EXPECT_EQ(LOWORD(SendMessageW(dialog, DM_GETDEFID, 0, 0)), IDC_BUTTON_EDIT);
    EXPECT_TRUE(gui::SaveScreenshot(dialog, L"main-dialog-template.png"));
}

TEST(DialogTemplates, AFontTheSystemLacksFallsBackToTheSystemDialogFont) {
    OpenTemplate test(IDD_LAYER_TEST, L"Layer Test");
    ASSERT_NE(test.Window(), nullptr);
    EXPECT_EQ(ui_test::FontFace(test.Window()), L"MS Shell Dlg");
    // Controls were laid out from the rewritten template: the last one is still where it belongs.
    const RECT want = InDialogUnits(test.Window(), {110, 40, 40, 12});
    const RECT got = ClientPlace(test.Window(), GetDlgItem(test.Window(), IDCANCEL));
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.bottom, want.bottom);
    EXPECT_EQ(gui::WindowText(GetDlgItem(test.Window(), IDCANCEL)), L"Cancel");
}

TEST(DialogTemplates, AFaceTooWideForTheTextsGivesWayToASystemDialogFaceInWhichTheyFit) {
    ASSERT_TRUE(SystemHasFont(L"Courier"));
    OpenTemplate test(IDD_LAYER_TOO_WIDE, L"Layer Too Wide");
    ASSERT_NE(test.Window(), nullptr);
    const std::wstring face = ui_test::FontFace(test.Window());
    EXPECT_TRUE(IsSystemDialogFace(face));
    HWND label = GetDlgItem(test.Window(), IDC_LAYER_LABEL);
    const ui_test::TextMeasure measure = ui_test::MeasureText(label);
    EXPECT_TRUE(measure.Fits()) << ui_test::Describe(label, ui_test::ShownText(label), measure);
}

TEST(DialogTemplates, TextsThatFitInNoFaceKeepTheTemplatesOwn) {
    OpenTemplate test(IDD_LAYER_NEVER_FITS, L"Layer Never Fits");
    ASSERT_NE(test.Window(), nullptr);
    EXPECT_EQ(ui_test::FontFace(test.Window()), L"Courier");
}

// The size of an icon's colour bitmap.
SIZE IconSize(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) {
        return {0, 0};
    }
    const Orvo::ScopedGdiObject<HBITMAP> color(info.hbmColor);
    const Orvo::ScopedGdiObject<HBITMAP> mask(info.hbmMask);
    BITMAP bitmap{};
    GetObjectW(color.Get(), sizeof bitmap, &bitmap);
    return {bitmap.bmWidth, bitmap.bmHeight};
}

TEST(Resources, StringAndIconsLoadOnAnyCodePage) {
    wchar_t text[64] = {};
    ASSERT_GT(LoadStringW(GetModuleHandleW(nullptr), IDS_ABOUTBOX, text, 64), 0);
    EXPECT_STREQ(text, L"Vantrel \uC815\uBCF4(&A)...");

    HMODULE module = GetModuleHandleW(nullptr);
    for (int size : {16, 32, 48}) {
        SCOPED_TRACE(size);
        const Orvo::ScopedIcon icon(static_cast<HICON>(
            LoadImageW(module, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, size, size, 0)));
        ASSERT_TRUE(icon);
        EXPECT_EQ(IconSize(icon.Get()).cx, size);
    }
    HICON folder = LoadIconW(module, MAKEINTRESOURCEW(IDI_FOLDER));
    ASSERT_NE(folder, nullptr);
    const SIZE folderSize = IconSize(folder);
    EXPECT_EQ(folderSize.cx, 32);
    EXPECT_EQ(folderSize.cy, 32);
}

TEST(Resources, ManifestBringsCommonControlsSix) {
    // The manifest's dependency makes the loader take comctl32 from the version 6 assembly.
    HMODULE comctl = LoadLibraryW(L"comctl32.dll");
    ASSERT_NE(comctl, nullptr);
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(comctl, path, MAX_PATH);
    std::wstring lower(path);
    CharLowerW(lower.data());
    EXPECT_NE(lower.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6."), std::wstring::npos)
        << std::string(lower.begin(), lower.end());
}

TEST(Resources, VersionInformationNamesTheProduct) {
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    DWORD ignored = 0;
    std::vector<BYTE> block(GetFileVersionInfoSizeW(exe, &ignored));
    ASSERT_FALSE(block.empty());
    ASSERT_TRUE(GetFileVersionInfoW(exe, 0, static_cast<DWORD>(block.size()), block.data()));
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\StringFileInfo\\000004b0\\ProductName", &value, &length));
    EXPECT_STREQ(static_cast<const wchar_t*>(value), L"Vantrel");
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &value, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), 1u);
}

} // namespace
