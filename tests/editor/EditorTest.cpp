// The shortcut editor as a user works it: fields typed into, combinations pressed in the hot key
// field, buttons, mnemonics, the folder browser and the file dialog; then the record is checked.
#include "Conversion.h"
#include "EditorFixture.h"
#include "OwnErrorLog.h"
#include "res/Resource.h"

#include <commctrl.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

namespace {

using gui::KeyDown;
using gui::KeyUp;
using gui::PressCombination;
using gui::PressKey;

// All four fields are changed before each way out, so a cancel that saved any one of them would
// fail the last comparison. The same record serves every round and must show its original texts
// again at the start, so a leak from one round also shows in the next.
TEST_F(EditorTest, ShowsTheRecordAndEndsWithoutChangeWhenCancelled) {
    struct Way {
        const char* name;
        // A plain function pointer will do because the lambdas capture nothing. They get the
        // fixture as an argument and so reach it through its public members.
        void (*cancel)(EditorTest& test);
    };
    const Way ways[] = {
        {"&Cancel", [](EditorTest& t) { gui::Click(gui::CentreOf(t.Control(IDC_BUTTON_CANCEL))); }},
        {"Escape in the Name field",
         [](EditorTest& t) {
             // The round leaves the focus in the hot key field, where Escape is a key of its own
             // case (see EscapeIsCapturedAndCancels). Moving to Name first tests the dialog's
             // plain cancel.
             t.Focus(IDC_EDIT_NAME);
             PressKey(VK_ESCAPE);
         }},
        {"Alt+C", [](EditorTest&) { PressCombination({VK_MENU}, 'C'); }},
        {"close box",
         [](EditorTest& t) {
             // Posted, so the call returns at once and the closing runs on the editor's own
             // thread; Result() does the waiting. The dialog's handle is private to the fixture,
             // so it is found as the parent of a control.
             PostMessageW(GetParent(t.Control(IDC_EDIT_NAME)), WM_SYSCOMMAND, SC_CLOSE, 0);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ShortCutInfo& tools = Record("Tools");
        const RecordState before = StateOf(tools);
        ASSERT_NE(Open(tools), nullptr);
        EXPECT_EQ(Text(IDC_EDIT_NAME), L"Tools");
        EXPECT_EQ(Text(IDC_EDIT_PATH), L"C:\\Tools\\app.exe");
        EXPECT_EQ(Text(IDC_EDIT_PARAMETER), L"-v");
        // The key's name is asked of the system, so the expected text follows the machine's
        // keyboard layout instead of a fixed "Q".
        EXPECT_EQ(Text(IDC_EDIT_HOTKEY), Text::AnsiToWide("Ctrl + " + SystemKeyName('Q')));
        EXPECT_EQ(Focused(), Control(IDC_EDIT_NAME));

        Retype(IDC_EDIT_NAME, L"Renamed");
        Retype(IDC_EDIT_PATH, L"D:\\Other\\b.exe");
        Retype(IDC_EDIT_PARAMETER, L"--quiet");
        Focus(IDC_EDIT_HOTKEY);
        PressCombination({VK_CONTROL, VK_SHIFT}, 'Z');
        // Keys are handled on the editor's thread, so the text must be waited for. It also proves
        // that the hot key had really changed in the editor before the cancel.
        EXPECT_TRUE(Shows(IDC_EDIT_HOTKEY, Text::AnsiToWide("Ctrl Shift + " + SystemKeyName('Z'))));

        way.cancel(*this);
        EXPECT_EQ(Result(), IDCANCEL);
        // Result() has waited for the editor to end, so the record can be read here without racing
        // the editor's thread.
        EXPECT_EQ(StateOf(tools), before);
    }
}

// Blanks at either end and quotes must survive, and empty texts are accepted in all three fields:
// nothing is trimmed or refused.
TEST_F(EditorTest, OkWritesTheTextsExactlyAsTyped) {
    struct Case {
        std::wstring name, path, parameter;
        std::string wantName, wantPath, wantParameter;
    };
    const Case cases[] = {
        {L"  spaced name ", L" C:\\A B\\c.exe  ", L" -x \"y z\" ", "  spaced name ", " C:\\A B\\c.exe  ",
         " -x \"y z\" "},
        {L"", L"", L"", "", "", ""},
    };
    for (const Case& c : cases) {
        ShortCutInfo& tools = Record("Tools");
        // Starts from the record as it is now, so only the three texts are replaced and the hot
        // key, id and registration stay as expected values. The second round still finds the
        // record under the key "Tools", although the first has changed its name.
        RecordState want = StateOf(tools);
        want.name = c.wantName;
        want.path = c.wantPath;
        want.parameter = c.wantParameter;
        ASSERT_NE(Open(tools), nullptr);
        Retype(IDC_EDIT_NAME, c.name);
        Retype(IDC_EDIT_PATH, c.path);
        Retype(IDC_EDIT_PARAMETER, c.parameter);
        gui::Click(gui::CentreOf(Control(IDC_BUTTON_OK)));
        EXPECT_EQ(Result(), IDOK);
        // The hot key field was not touched: the record keeps its combination, id and registration.
        EXPECT_EQ(StateOf(tools), want);
    }
}

TEST_F(EditorTest, EnterInATextFieldConfirmsAndKeepsTheHotKey) {
    ShortCutInfo& tools = Record("Tools");
    const RecordState before = StateOf(tools);
    ASSERT_NE(Open(tools), nullptr);
    // The focus must be in a text field: in the hot key field Enter would itself become the hot
    // key, as EnterIsCapturedAndConfirms shows.
    Focus(IDC_EDIT_PARAMETER);
    PressKey(VK_RETURN);
    EXPECT_EQ(Result(), IDOK);
    EXPECT_EQ(StateOf(tools), before);
}

TEST_F(EditorTest, ScreenshotsOfTheEditorEmptyAndFilled) {
    // This record is not in the catalogue and has no hot key, so the field must be empty rather
    // than show a name for key 0.
    ShortCutInfo fresh(nullptr);
    ASSERT_NE(Open(fresh), nullptr);
    EXPECT_EQ(Text(IDC_EDIT_HOTKEY), L"");
    EXPECT_TRUE(Screenshot(L"editor-empty.png"));
    PressKey(VK_ESCAPE);
    EXPECT_EQ(Result(), IDCANCEL);

    ASSERT_NE(Open(Record("Mail")), nullptr);
    Focus(IDC_EDIT_HOTKEY);
    PressCombination({VK_CONTROL, VK_MENU, VK_SHIFT}, VK_F9);
    // The modifiers go down as Ctrl, Alt, Shift but are shown as Alt, Ctrl, Shift: the display has
    // an order of its own. Waiting for the text also makes sure that the picture taken next holds
    // it.
    EXPECT_TRUE(Shows(IDC_EDIT_HOTKEY, Text::AnsiToWide("Alt Ctrl Shift + " + SystemKeyName(VK_F9))));
    EXPECT_TRUE(Screenshot(L"editor-filled.png"));
    PressKey(VK_ESCAPE);
    EXPECT_EQ(Result(), IDCANCEL);
}

// The capture: keys pressed in the hot key field, then "&Ok" by its mnemonic.
class CaptureTest : public EditorTest {
protected:
    // Opens the editor on Tools with the focus in the hot key field.
    void OpenInField() {
        // ASSERT_NE leaves its function with a plain return, so this helper must stay void.
        ASSERT_NE(Open(Record("Tools")), nullptr);
        Focus(IDC_EDIT_HOTKEY);
    }
    // Confirms with Alt+O and gives the hot key the record ends with.
    HotKeyValue Confirm() {
        PressCombination({VK_MENU}, 'O');
        EXPECT_EQ(Result(), IDOK);
        // Read only after Result() has seen the editor end. Before Ok is handled the record still
        // holds its old hot key.
        return Record("Tools").HotKey.GetValue();
    }
};

TEST_F(CaptureTest, CtrlShiftF5PressedAndReleasedInReverseOrder) {
    gui::OwnErrorLog log;
    OpenInField();
    KeyDown(VK_CONTROL);
    KeyDown(VK_SHIFT);
    KeyDown(VK_F5);
    // F5 goes up while both modifiers are still held. The field captures on a key's release as
    // well as on its press, so this order decides what is kept; ReleasingCtrlBeforeXLeavesXAlone
    // shows the other one.
    KeyUp(VK_F5);
    KeyUp(VK_SHIFT);
    KeyUp(VK_CONTROL);
    EXPECT_TRUE(Shows(IDC_EDIT_HOTKEY, Text::AnsiToWide("Ctrl Shift + " + SystemKeyName(VK_F5))));
    // The parentheses around the braced value are needed: the preprocessor would otherwise split
    // the macro's arguments at the comma inside the braces.
    EXPECT_EQ(Confirm(), (HotKeyValue{MOD_CONTROL | MOD_SHIFT, VK_F5}));
    // The key's down and up were each captured, each after releasing the never registered copy.
    const std::string notRegistered = "Orvo::HotKey::Unregister Not Registered HotKey. Hwnd [0] CtrlID [" +
                                      std::to_string(Record("Tools").HotKey.GetCtrlId()) + "]";
    EXPECT_EQ(log.Count(notRegistered), 2u);
}

TEST_F(CaptureTest, AModifierAloneChangesNothing) {
    // No reset is needed between rounds, since each one must itself end with Ctrl+Q confirmed.
    for (WORD modifier : {WORD{VK_CONTROL}, WORD{VK_SHIFT}, WORD{VK_LWIN}, WORD{VK_RSHIFT}}) {
        SCOPED_TRACE(modifier);
        OpenInField();
        PressKey(modifier);
        // Something visible after it, so that the modifier's own messages have surely been handled.
        Retype(IDC_EDIT_PARAMETER, L"-w");
        // Read directly rather than through Shows(): the expected text was there from the start,
        // so waiting for it would succeed at once and prove nothing. The wait inside the step
        // before gives the order.
        EXPECT_EQ(Text(IDC_EDIT_HOTKEY), Text::AnsiToWide("Ctrl + " + SystemKeyName('Q')));
        EXPECT_EQ(Confirm(), (HotKeyValue{MOD_CONTROL, 'Q'}));
    }
}

TEST_F(CaptureTest, BackspaceErasesWithOrWithoutModifiers) {
    for (bool withCtrl : {false, true}) {
        SCOPED_TRACE(withCtrl);
        // The round before has erased the hot key. Without this the second round would open on an
        // empty field and pass whatever Backspace did.
        Record("Tools").HotKey.SetValue({MOD_CONTROL, 'Q'});
        OpenInField();
        if (withCtrl) {
            // With modifiers held, Backspace must still erase and not be kept as the combination
            // Ctrl+Shift+Backspace.
            PressCombination({VK_CONTROL, VK_SHIFT}, VK_BACK);
        } else {
            PressKey(VK_BACK);
        }
        EXPECT_TRUE(Shows(IDC_EDIT_HOTKEY, L""));
        EXPECT_EQ(Confirm(), HotKeyValue{});
    }
}

TEST_F(CaptureTest, OneCombinationIsShownAndKept) {
    struct Case {
        const char* what;
        std::initializer_list<WORD> modifiers;
        WORD vk;
        const char* shownModifiers;
        HotKeyValue kept;
    };
    // Each ends with Alt+O, which presses "&Ok" instead of being captured.
    const Case cases[] = {
        {"Delete, captured like any key", {}, VK_DELETE, "", {0, VK_DELETE}},
        {"Ctrl+Alt, shown Alt Ctrl", {VK_CONTROL, VK_MENU}, 'K', "Alt Ctrl + ", {MOD_CONTROL | MOD_ALT, 'K'}},
        {"a function key alone", {}, VK_F7, "", {0, VK_F7}},
    };
    // The record carries its hot key from one round into the next. That works because each case
    // presses a combination no record holds at that moment; a held one would be refused and leave
    // the field empty, as ACombinationTheCatalogueHoldsIsRefused shows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenInField();
        PressCombination(c.modifiers, c.vk);
        EXPECT_TRUE(Shows(IDC_EDIT_HOTKEY, Text::AnsiToWide(c.shownModifiers + SystemKeyName(c.vk))));
        EXPECT_EQ(Confirm(), c.kept);
    }
}

TEST_F(CaptureTest, ReleasingCtrlBeforeXLeavesXAlone) {
    OpenInField();
    KeyDown(VK_CONTROL);
    KeyDown('X');
    // Catches the state between press and release: the press of X with Ctrl held has been captured
    // as Ctrl+X. Without this wait only the outcome of the release would be seen.
    EXPECT_TRUE(Shows(IDC_EDIT_HOTKEY, Text::AnsiToWide("Ctrl + " + SystemKeyName('X'))));
    KeyUp(VK_CONTROL);
    // Releasing X captures once more, with the modifiers held at that moment. Ctrl is already up,
    // so {MOD_CONTROL, 'X'} gives way to {0, 'X'}.
    KeyUp('X');
    EXPECT_TRUE(Shows(IDC_EDIT_HOTKEY, Text::AnsiToWide(SystemKeyName('X'))));
    EXPECT_EQ(Confirm(), (HotKeyValue{0, 'X'}));
}

// A refused combination does not bring the old hot key back: the field goes empty, and Ok then
// leaves the record without any.
TEST_F(CaptureTest, ACombinationTheCatalogueHoldsIsRefused) {
    struct Case {
        const char* whose;
        std::initializer_list<WORD> modifiers;
        WORD vk;
    };
    const Case cases[] = {
        {"another record's", {VK_CONTROL, VK_MENU}, 'M'},
        {"the edited record's own", {VK_CONTROL}, 'Q'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.whose);
        // The first round ends with Tools having no hot key. The second needs Ctrl+Q back, because
        // it is the record's own combination that must be refused there.
        Record("Tools").HotKey.SetValue({MOD_CONTROL, 'Q'});
        OpenInField();
        PressCombination(c.modifiers, c.vk);
        EXPECT_TRUE(Shows(IDC_EDIT_HOTKEY, L""));
        EXPECT_EQ(Confirm(), HotKeyValue{});
    }
}

TEST_F(CaptureTest, TabIsCapturedAndMovesTheFocusOn) {
    OpenInField();
    PressKey(VK_TAB);
    // Tab acts twice: the field keeps it as the hot key and the dialog moves on to Ok. The check
    // after this one reads the text without waiting, so it relies on the capture being done once
    // the focus has moved.
    EXPECT_TRUE(gui::WaitUntil([&] { return Focused() == Control(IDC_BUTTON_OK); }));
    EXPECT_EQ(Text(IDC_EDIT_HOTKEY), Text::AnsiToWide(SystemKeyName(VK_TAB)));
    EXPECT_EQ(Confirm(), (HotKeyValue{0, VK_TAB}));
}

TEST_F(CaptureTest, EnterIsCapturedAndConfirms) {
    OpenInField();
    PressKey(VK_RETURN);
    // Confirm() cannot be used here: Enter ends the editor by itself, and Alt+O would then have no
    // editor to go to.
    EXPECT_EQ(Result(), IDOK);
    EXPECT_EQ(Record("Tools").HotKey.GetValue(), (HotKeyValue{0, VK_RETURN}));
}

TEST_F(CaptureTest, EscapeIsCapturedAndCancels) {
    const RecordState before = StateOf(Record("Tools"));
    OpenInField();
    PressKey(VK_ESCAPE);
    EXPECT_EQ(Result(), IDCANCEL);
    // Whatever the field made of Escape stays in the editor; the cancel must leave the record as
    // it was.
    EXPECT_EQ(StateOf(Record("Tools")), before);
}

// The field's own context menu, opened by a right click, with one of its items clicked.
void PickFromFieldMenu(HWND field, const std::wstring& item) {
    gui::Click(gui::CentreOf(field), true);
    HWND menuWindow = nullptr;
    // #32768 is the window class the system gives to popup menus. The menu opens on the editor's
    // thread, so its window has to be waited for.
    ASSERT_TRUE(gui::WaitUntil([&] { return (menuWindow = FindWindowW(L"#32768", nullptr)) != nullptr; }));
    // The menu is created by the edit control, so the test has no handle to it and asks the menu's
    // window for one.
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    ASSERT_NE(menu, nullptr);
    for (int index = 0; index < GetMenuItemCount(menu); ++index) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, static_cast<UINT>(index), text, 64, MF_BYPOSITION);
        std::wstring plain;
        for (const wchar_t c : std::wstring_view(text)) {
            // The ampersand that marks a mnemonic is part of the item's text; dropping it lets a
            // caller name the item as the user sees it.
            if (c != L'&') {
                plain += c;
            }
        }
        RECT place{};
        // With no window given, the handle is taken as a popup menu's, and the rectangle comes in
        // screen coordinates, ready for a click on its centre: edges 100 and 220 give 160.
        if (plain == item && GetMenuItemRect(nullptr, menu, static_cast<UINT>(index), &place)) {
            gui::Click({(place.left + place.right) / 2, (place.top + place.bottom) / 2});
            // The menu must be gone before the function returns, or the next pick could find this
            // old window instead of the one it opens.
            EXPECT_TRUE(gui::WaitUntil([] { return FindWindowW(L"#32768", nullptr) == nullptr; }));
            return;
        }
    }
    FAIL() << "no item " << Text::WideToAnsi(item) << " in the field's menu";
}

void PutOnClipboard(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The clipboard takes only movable memory. One more character is reserved for the terminating
    // zero: L"F9" needs 3 characters, 6 bytes.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::wmemcpy(static_cast<wchar_t*>(GlobalLock(memory)), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    // Once this succeeds the memory belongs to the system, which is why it is not freed here.
    EXPECT_NE(SetClipboardData(CF_UNICODETEXT, memory), nullptr);
    CloseClipboard();
}

// The field's context menu edits its text as in any edit control; what Ok keeps must still be what
// the field shows once the menu has done its work.
TEST_F(CaptureTest, TheFieldsMenuCannotMakeItShowAnotherHotKeyThanOkKeeps) {
    struct Case {
        const char* what;
        bool eraseFirst;
        const wchar_t* clipboard;
        std::vector<std::wstring> items;
        // Used twice: as the value Ok must leave in the record and, turned into text, as what the
        // field must show before Ok.
        HotKeyValue kept;
    };
    const Case cases[] = {
        {"Delete of the whole text erases", false, L"", {L"Select All", L"Delete"}, {}},
        {"Cut of the whole text erases", false, L"", {L"Select All", L"Cut"}, {}},
        {"Delete of a part keeps the hot key", false, L"", {L"Delete"}, {MOD_CONTROL, 'Q'}},
        {"Paste into the erased field", true, L"Ctrl + Z", {L"Paste"}, {}},
        {"Paste over the hot key", false, L"F9", {L"Select All", L"Paste"}, {MOD_CONTROL, 'Q'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record("Tools").HotKey.SetValue({MOD_CONTROL, 'Q'});
        // Set in every round, since a Cut in an earlier one leaves its own text on the clipboard.
        PutOnClipboard(c.clipboard);
        OpenInField();
        if (c.eraseFirst) {
            PressKey(VK_BACK);
            EXPECT_TRUE(Shows(IDC_EDIT_HOTKEY, L""));
        } else {
            // A part of the text selected: from its third character to its end.
            const HWND field = Control(IDC_EDIT_HOTKEY);
            // For a key named Q, Delete would turn "Ctrl + Q" into "Ct", which is no hot key; the
            // field must then show "Ctrl + Q" again. Cases that begin with Select All replace this
            // selection.
            SendMessageW(field, EM_SETSEL, 2, -1);
        }
        for (const std::wstring& item : c.items) {
            // A click on an item closes the menu, so every item gets a right click and a menu of
            // its own.
            PickFromFieldMenu(Control(IDC_EDIT_HOTKEY), item);
        }
        const std::wstring shown = Text::AnsiToWide(Orvo::HotKey::ValueToString(c.kept));
        EXPECT_TRUE(Shows(IDC_EDIT_HOTKEY, shown));
        EXPECT_EQ(Confirm(), c.kept);
    }
}

// A key pressed elsewhere and released in the field is no key pressed in it: tabbing in, or closing
// the field's menu, must leave the hot key as it was.
TEST_F(CaptureTest, AKeyReleasedInTheFieldAfterAPressElsewhereIsNotCaptured) {
    struct Case {
        const char* what;
        void (*press)(CaptureTest& test);
    };
    const Case cases[] = {
        {"Tab from the Parameter field",
         [](CaptureTest& t) {
             t.Focus(IDC_EDIT_PARAMETER);
             // The press moves the focus from Parameter into the hot key field, so only the
             // release of Tab arrives there.
             PressKey(VK_TAB);
         }},
        {"Shift+Tab from Ok",
         [](CaptureTest& t) {
             const HWND ok = t.Control(IDC_BUTTON_OK);
             // With TRUE as the last argument the message names the control to focus by its
             // handle. Focus() would not do, because it clicks, and a click on Ok would end the
             // editor.
             PostMessageW(GetParent(ok), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(ok), TRUE);
             EXPECT_TRUE(gui::WaitUntil([&] { return t.Focused() == ok; }));
             PressCombination({VK_SHIFT}, VK_TAB);
         }},
        {"Escape that closes the field's menu",
         [](CaptureTest& t) {
             t.Focus(IDC_EDIT_HOTKEY);
             gui::Click(gui::CentreOf(t.Control(IDC_EDIT_HOTKEY)), true);
             // Escape must not be pressed before the menu is up: it would reach the field instead
             // and cancel the editor.
             ASSERT_TRUE(gui::WaitUntil([] { return FindWindowW(L"#32768", nullptr) != nullptr; }));
             PressKey(VK_ESCAPE);
             EXPECT_TRUE(gui::WaitUntil([] { return FindWindowW(L"#32768", nullptr) == nullptr; }));
         }},
    };
    const std::wstring shown = Text::AnsiToWide("Ctrl + " + SystemKeyName('Q'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A passing round ends with Ctrl+Q anyway; setting it again keeps one failing case from
        // failing those after it.
        Record("Tools").HotKey.SetValue({MOD_CONTROL, 'Q'});
        ASSERT_NE(Open(Record("Tools")), nullptr);
        c.press(*this);
        EXPECT_TRUE(gui::WaitUntil([&] { return Focused() == Control(IDC_EDIT_HOTKEY); }));
        // Something visible after it, so that the key's release has surely been handled.
        Retype(IDC_EDIT_NAME, L"Tools");
        EXPECT_EQ(Text(IDC_EDIT_HOTKEY), shown);
        EXPECT_EQ(Confirm(), (HotKeyValue{MOD_CONTROL, 'Q'}));
    }
}

// Folders under the test's folder, as the shell names them.
std::string AnsiPath(const std::filesystem::path& path) {
    // The record's texts are 8-bit in the ANSI code page, while the editor's fields are compared
    // as wide text, so only the record's side of a check needs this.
    return Text::WideToAnsi(path.wstring());
}

std::wstring SelectedFolder(HWND browser) {
    // Finds direct children only, so the tree must sit immediately under the browser's window.
    HWND tree = FindWindowExW(browser, nullptr, WC_TREEVIEWW, nullptr);
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    wchar_t text[MAX_PATH] = {};
    TVITEMW info{};
    info.mask = TVIF_TEXT;
    info.hItem = item;
    info.pszText = text;
    info.cchTextMax = MAX_PATH;
    // The tree writes through the pointers passed in info, which works because the browser runs in
    // this same process. With nothing selected yet the result is empty, so callers can poll until
    // the expected name appears.
    if (!item || !SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info))) {
        return {};
    }
    return text;
}

TEST_F(EditorTest, FolderBrowserOpensOnThePathsFolderAndItsChoiceReplacesThePath) {
    const auto tools = folder_.Path() / L"Tools";
    // Only the folders exist; app.exe is never made. The browser goes by the text up to the last
    // backslash: "...\Tools\sub\app.exe" opens it on sub, "...\Tools\sub" on Tools.
    std::filesystem::create_directories(tools / L"sub");
    ShortCutInfo& record = AddRecord("Deep", AnsiPath(tools / L"sub" / L"app.exe"), "-p", {});
    ASSERT_NE(Open(record), nullptr);

    // Accepting the folder it opens on.
    PressCombination({VK_MENU}, 'D');
    HWND browser = WaitForChildDialog();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(gui::WaitUntil([&] { return SelectedFolder(browser) == L"sub"; })) << SelectedFolder(browser);
    EXPECT_NE(FindWindowExW(browser, nullptr, L"Static", L"Select Folder"), nullptr);
    PressKey(VK_RETURN);
    EXPECT_TRUE(Shows(IDC_EDIT_PATH, (tools / L"sub").wstring()));

    // The path now names the folder itself, without a backslash after it, so the browser opens on
    // its parent, Tools; accepting that replaces the path again.
    gui::Activate(GetParent(Control(IDC_EDIT_NAME)));
    PressCombination({VK_MENU}, 'D');
    browser = WaitForChildDialog();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(gui::WaitUntil([&] { return SelectedFolder(browser) == L"Tools"; }))
        << SelectedFolder(browser);
    PressKey(VK_RETURN);
    EXPECT_TRUE(Shows(IDC_EDIT_PATH, tools.wstring()));

    // Cancelling it changes nothing.
    gui::Activate(GetParent(Control(IDC_EDIT_NAME)));
    PressCombination({VK_MENU}, 'D');
    browser = WaitForChildDialog();
    ASSERT_NE(browser, nullptr);
    PressKey(VK_ESCAPE);
    // A cancel leaves the text as it is and so gives nothing to wait for; the end of the browser's
    // window is the sign that Escape has been handled.
    EXPECT_TRUE(gui::WaitUntil([&] { return !IsWindow(browser); }));
    EXPECT_EQ(Text(IDC_EDIT_PATH), tools.wstring());

    gui::Activate(GetParent(Control(IDC_EDIT_NAME)));
    PressCombination({VK_MENU}, 'O');
    EXPECT_EQ(Result(), IDOK);
    EXPECT_EQ(record.Path, AnsiPath(tools));
    EXPECT_EQ(record.Name, "Deep");
    EXPECT_EQ(record.Parameter, "-p");
}

TEST_F(EditorTest, FileDialogStartsInThePathAndLeavesTheCurrentDirectory) {
    const auto docs = folder_.Path() / L"Docs";
    std::filesystem::create_directories(docs);
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the dialog opens.
    std::ofstream(docs / L"chosen.txt") << "x";
    ShortCutInfo& record = AddRecord("Doc", AnsiPath(docs), "", {});
    wchar_t before[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, before);
    ASSERT_NE(Open(record), nullptr);

    PressCombination({VK_MENU}, 'F');
    HWND files = WaitForChildDialog();
    ASSERT_NE(files, nullptr);
    // The filter's two entries.
    HWND types = GetDlgItem(files, 0x470);
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(SendMessageW(types, CB_GETCOUNT, 0, 0), 2);
    wchar_t type[64] = {};
    SendMessageW(types, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(type));
    EXPECT_STREQ(type, L"All Files(*.*)");
    SendMessageW(types, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(type));
    EXPECT_STREQ(type, L"Execute Files(*.exe)");

    // A bare name is taken from the folder the dialog started in.
    gui::TypeText(L"chosen.txt");
    PressKey(VK_RETURN);
    EXPECT_TRUE(Shows(IDC_EDIT_PATH, (docs / L"chosen.txt").wstring()));
    wchar_t after[MAX_PATH] = {};
    // The current directory belongs to the whole process, so a change made by the dialog on the
    // editor's thread would be seen here. The path shown above proves that the choice has already
    // been taken over.
    GetCurrentDirectoryW(MAX_PATH, after);
    EXPECT_STREQ(after, before);

    gui::Activate(GetParent(Control(IDC_EDIT_NAME)));
    PressCombination({VK_MENU}, 'O');
    EXPECT_EQ(Result(), IDOK);
    EXPECT_EQ(record.Path, AnsiPath(docs / L"chosen.txt"));
    EXPECT_EQ(record.Name, "Doc");
}

TEST_F(EditorTest, TextsTravelInTheAnsiCodePage) {
    const bool korean = GetACP() == 949;
    // "메모" in code page 949; the same bytes are four Latin letters in 1252.
    const std::string memo = "\xB8\xDE\xB8\xF0";
    ShortCutInfo& record = AddRecord(memo, "C:\\Memo", "", {});
    ASSERT_NE(Open(record), nullptr);
    // Under 949 the four bytes pair up, B8 DE and B8 F0, into two characters; under 1252 each byte
    // is a character of its own. The expected text therefore depends on the machine's code page.
    EXPECT_EQ(Text(IDC_EDIT_NAME), korean ? L"\uBA54\uBAA8" : L"\u00B8\u00DE\u00B8\u00F0");
    EXPECT_EQ(Text(IDC_STATIC_ERASE), L"\u2190 To Erase");
    Retype(IDC_EDIT_PARAMETER, L"\uBA54\uBAA8");
    PressCombination({VK_MENU}, 'O');
    EXPECT_EQ(Result(), IDOK);
    EXPECT_EQ(record.Name, memo);
    // A character the code page lacks cannot be kept in an 8-bit text.
    EXPECT_EQ(record.Parameter, korean ? memo : "??");
}

} // namespace
