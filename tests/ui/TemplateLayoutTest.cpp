// The dialog templates of the program's resources, as the system builds them into windows:
// controls, ids, texts, places, styles, tab order and fonts.
#include "Driver.h"
#include "LayerTestIds.h"
#include "OpenTemplate.h"
#include "TextFit.h"
#include "orvo/ScopedOwners.h"
#include "res/Resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ControlSpec {
    int id;
    std::wstring className;
    std::wstring text;
    RECT units;     // left, top, width, height in dialog units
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

void ExpectLayout(HWND dialog, const std::vector<ControlSpec>& controls) {
    HWND child = GetWindow(dialog, GW_CHILD);
    std::vector<int> tabOrder;
    for (const ControlSpec& listed : controls) {
        SCOPED_TRACE(listed.id);
        // Template order is creation order, first child first.
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(GetDlgCtrlID(child), listed.id);
        HWND control = GetDlgItem(dialog, listed.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(ClassOf(control), listed.className);
        EXPECT_EQ(gui::WindowText(control), listed.text);
        const RECT want = InDialogUnits(dialog, listed.units);
        const RECT got = ClientPlace(dialog, control);
        EXPECT_EQ(got.left, want.left);
        EXPECT_EQ(got.top, want.top);
        EXPECT_EQ(got.right, want.right);
        EXPECT_EQ(got.bottom, want.bottom);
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

void ExpectClientSize(HWND dialog, LONG width, LONG height) {
    RECT want{0, 0, width, height};
    MapDialogRect(dialog, &want);
    RECT client{};
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, want.right);
    EXPECT_EQ(client.bottom, want.bottom);
}

constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP;
constexpr DWORD kButtonType = BS_TYPEMASK;

TEST(DialogTemplates, EditorShowsItsControlsWhereTheTemplatePutsThem) {
    OpenTemplate editor(IDD_EDIT_DIALOG, L"Edit Shortcut");
    HWND dialog = editor.Window();
    ASSERT_NE(dialog, nullptr);

    const auto style = static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE));
    for (DWORD bit : {DWORD{WS_POPUP}, DWORD{WS_CAPTION}, DWORD{WS_SYSMENU}, DWORD{DS_MODALFRAME}}) {
        EXPECT_TRUE(style & bit) << std::hex << bit;
    }
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    ExpectClientSize(dialog, 252, 70);
    // The template's own face, unless its texts do not fit in it here (TextFitTest).
    EXPECT_TRUE(IsSystemDialogFace(ui_test::FontFace(dialog)));

    ExpectLayout(
        dialog,
        {
            {1012, L"Edit", L"", {40, 7, 208, 12}, kEdit, kNoType, true, true},
            {1000, L"Edit", L"", {40, 19, 160, 12}, kEdit, kNoType, true, true},
            {1002, L"Button", L"&File", {201, 20, 17, 10}, BS_PUSHBUTTON | WS_TABSTOP, kButtonType, true},
            {1003, L"Button", L"Fol&der", {221, 20, 27, 10}, BS_PUSHBUTTON | WS_TABSTOP, kButtonType, true},
            {1001, L"Edit", L"", {40, 31, 208, 12}, kEdit, kNoType, true, true},
            {1019, L"Edit", L"", {40, 43, 166, 12}, kEdit, kNoType, true, true},
            {1024, L"Button", L"&Ok", {105, 56, 24, 10}, BS_DEFPUSHBUTTON | WS_TABSTOP, kButtonType, true},
            {1021, L"Button", L"&Cancel", {129, 56, 30, 10}, BS_PUSHBUTTON | WS_TABSTOP, kButtonType, true},
            {1005, L"Static", L"Path", {17, 20, 19, 9}, SS_RIGHT, SS_TYPEMASK, false},
            {1006, L"Static", L"Parameter", {0, 32, 36, 9}, SS_RIGHT, SS_TYPEMASK, false},
            {1014, L"Static", L"Name", {13, 8, 22, 10}, SS_RIGHT, SS_TYPEMASK, false},
            {1025, L"Static", L"HotKey", {8, 43, 27, 9}, SS_RIGHT, SS_TYPEMASK, false},
            {1007, L"Static", L"\u2190 To Erase", {207, 43, 40, 9}, SS_RIGHT, SS_TYPEMASK, false},
        });
    // The hot key field takes typed keys; it only looks like a display.
    EXPECT_FALSE(GetWindowLongW(GetDlgItem(dialog, 1019), GWL_STYLE) & ES_READONLY);
    // The first control in tab order, the Name field, has the focus.
    EXPECT_EQ(GetDlgCtrlID(FocusOf(dialog)), 1012);
}

TEST(DialogTemplates, MainDialogShowsItsControlsWhereTheTemplatePutsThem) {
    OpenTemplate main(IDD_VANTREL_DIALOG, L"Vantrel");
    HWND dialog = main.Window();
    ASSERT_NE(dialog, nullptr);

    const auto style = static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE));
    for (DWORD bit : {DWORD{WS_POPUP}, DWORD{WS_VISIBLE}, DWORD{WS_CAPTION}, DWORD{WS_SYSMENU},
                      DWORD{WS_MINIMIZEBOX}, DWORD{DS_MODALFRAME}}) {
        EXPECT_TRUE(style & bit) << std::hex << bit;
    }
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MAXIMIZEBOX));
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE));
    EXPECT_TRUE(exStyle & WS_EX_APPWINDOW);
    EXPECT_TRUE(exStyle & WS_EX_ACCEPTFILES);
    ExpectClientSize(dialog, 329, 115);
    // The template asks for DotumChe, which many systems lack; the dialog then uses one of the
    // system's own faces.
    const std::wstring face = ui_test::FontFace(dialog);
    EXPECT_TRUE(face == L"\uB3CB\uC6C0\uCCB4" ? SystemHasFont(face.c_str()) : IsSystemDialogFace(face));

    // The list shows its vertical scroll bar only once there is something to scroll (below).
    constexpr DWORD kList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_TABSTOP;
    ExpectLayout(
        dialog,
        {
            {1010, L"ListBox", L"", {2, 15, 322, 71}, kList, kNoType, true, true},
            {1011, L"Button", L"&Add", {234, 3, 43, 11}, BS_PUSHBUTTON | WS_TABSTOP, kButtonType, true},
            {1013, L"Button", L"&Remove", {278, 3, 46, 11}, BS_PUSHBUTTON | WS_TABSTOP, kButtonType, true},
            {1023, L"Button", L"&Edit", {281, 86, 43, 12}, BS_PUSHBUTTON | WS_TABSTOP, kNoType, true},
            {1014, L"Static", L"Shotcut Name", {32, 88, 46, 8}, SS_LEFT, SS_TYPEMASK, false},
            {1017, L"Static", L"Shortcut List", {4, 5, 44, 9}, SS_LEFT, SS_TYPEMASK, false},
            {1025, L"Static", L"HotKey", {179, 88, 25, 8}, SS_LEFT, SS_TYPEMASK, false},
            {1028, L"Static", L" ", {207, 87, 71, 11}, SS_SUNKEN, kNoType, false},
            {1029, L"Static", L" ", {31, 99, 293, 11}, SS_SUNKEN, kNoType, false},
        });
    HWND list = GetDlgItem(dialog, 1010);
    EXPECT_FALSE(GetWindowLongW(list, GWL_STYLE) & LBS_SORT);
    for (int i = 0; i < 40; ++i) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"entry"));
    }
    EXPECT_TRUE(GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL);
    // "&Edit" is the dialog's default button.
    EXPECT_EQ(LOWORD(SendMessageW(dialog, DM_GETDEFID, 0, 0)), 1023);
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
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon.Get(), &info));
        BITMAP bitmap{};
        GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    HICON folder = LoadIconW(module, MAKEINTRESOURCEW(IDI_FOLDER));
    ASSERT_NE(folder, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(folder, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 32);
    EXPECT_EQ(bitmap.bmHeight, 32);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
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
