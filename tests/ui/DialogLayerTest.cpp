// The dialog layer at work: a modal dialog of its own loop, driven by real keys and clicks.
#include "Driver.h"
#include "DropFiles.h"
#include "LayerTestIds.h"
#include "ui/Dialog.h"
#include "ui/MessageBox.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>
#include <shellapi.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

// The three values OnHotKey received; the defaulted comparison lets a whole vector of them be
// checked at once.
struct HotKeySeen {
    UINT id;
    UINT modifiers;
    UINT vk;
    bool operator==(const HotKeySeen&) const = default;
};

// A dialog that records what its handlers receive. It runs on a thread other than the test's, so
// its plain fields are set before that thread starts and read after it has ended; m_bDropHandled
// is polled in between and is therefore atomic.
class LayerDialog : public CDialog {
public:
    LayerDialog() : CDialog(IDD_LAYER_TEST) {}

    // What the test looks at once the dialog has ended.
    int m_nPressed = 0;
    std::vector<HotKeySeen> m_HotKeys;
    std::vector<UINT> m_SysCommands;
    // Counts messages, not keys: one press of X adds two, its key-down and its key-up.
    int m_nKeysSwallowed = 0;
    std::string m_TextAtOk;
    std::vector<std::wstring> m_Dropped;
    std::atomic<bool> m_bDropHandled = false;
    // Starts true so that a nested dialog that did not open cannot pass for one that found its
    // owner disabled.
    bool m_bOwnerEnabledInside = true;

    // Set by the test before DoModal.
    bool m_bRegisterHotKey = false;
    bool m_bOpenNestedOnPress = false;
    // Set on the nested dialog by the one that opens it; null means there is no owner to look at.
    HWND m_hNestedOwner = nullptr;

protected:
    // The table is static, so the entries outlive the call that returns them.
    ui::MessageMap GetMessageMap() const override {
        static constexpr ui::MessageMapEntry entries[] = {
            ui::OnCommand<&LayerDialog::OnBnClickedPress>(BN_CLICKED, IDC_LAYER_PRESS),
            ui::OnMessage<&LayerDialog::OnHotKey>(WM_HOTKEY),
            ui::OnMessage<&LayerDialog::OnSysCommand>(WM_SYSCOMMAND),
            ui::OnMessage<&LayerDialog::OnDropFiles>(WM_DROPFILES),
        };
        return entries;
    }

    // The edit control is bound before its text is read, and the text is taken in the saving pass
    // alone, so m_TextAtOk stays empty after a cancel.
    void DoDataExchange(CDataExchange& dx) override {
        dx.Bind(IDC_LAYER_EDIT, m_Edit);
        if (dx.SavesAndValidates()) {
            m_TextAtOk = m_Edit.GetWindowText();
        }
    }

    bool OnInitDialog() override {
        CDialog::OnInitDialog();
        if (m_bRegisterHotKey) {
            // Registered here because the window exists by now and this is its own thread; the
            // system refuses a hot key for a window that another thread created.
            RegisterHotKey(m_hWnd, 7, MOD_CONTROL | MOD_ALT, 'K');
        }
        if (m_hNestedOwner) {
            // Asked while the nested dialog is starting, when its owner must already be disabled.
            m_bOwnerEnabledInside = IsWindowEnabled(m_hNestedOwner) != FALSE;
        }
        return true;
    }

    // X never reaches the edit control: neither its key-down nor its key-up.
    bool PreTranslateMessage(MSG& message) override {
        // wParam holds a virtual key, which is the capital letter whatever the state of Shift, so
        // this catches a small x too.
        if ((message.message == WM_KEYDOWN || message.message == WM_KEYUP) && message.wParam == 'X') {
            ++m_nKeysSwallowed;
            return true;
        }
        return CDialog::PreTranslateMessage(message);
    }

private:
    void OnBnClickedPress() {
        ++m_nPressed;
        if (m_bOpenNestedOnPress) {
            // The nested dialog keeps m_bOpenNestedOnPress false, so pressing its button opens no
            // third one.
            LayerDialog nested;
            nested.m_hNestedOwner = m_hWnd;
            nested.DoModal();
            // DoModal returns once the nested dialog has closed, so its finding is complete when
            // it is copied out for the test.
            m_bOwnerEnabledInside = nested.m_bOwnerEnabledInside;
        }
    }

    // WM_HOTKEY carries the id in wParam and packs modifiers and key into lParam; the handler gets
    // them as three separate values.
    void OnHotKey(UINT id, UINT modifiers, UINT vk) {
        m_HotKeys.push_back({id, modifiers, vk});
        // Gives the combination back after its first use, with the same window and id it was
        // registered under.
        UnregisterHotKey(m_hWnd, 7);
    }

    void OnDropFiles(HDROP drop) {
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            wchar_t name[MAX_PATH] = {};
            DragQueryFileW(drop, i, name, MAX_PATH);
            m_Dropped.push_back(name);
        }
        // Frees the drop's memory, so the names have to be copied before it.
        DragFinish(drop);
        // Set last: once the test sees it, m_Dropped is complete.
        m_bDropHandled = true;
    }

    void OnSysCommand(UINT command, LPARAM) {
        // The system uses the low four bits of the command for itself; without the mask, a close
        // arriving as F063 would not compare equal to SC_CLOSE, F060.
        m_SysCommands.push_back(command & 0xFFF0);
        // Passes the command on; without it a close would be recorded but not carried out.
        Default();
    }

    CEdit m_Edit;
};

// Runs the dialog modally on a thread of its own and waits for its window.
struct Running {
    explicit Running(LayerDialog& dialog)
        : thread([&] { result = dialog.DoModal(); }),
          window(gui::WaitForThreadWindow(thread.ThreadId(), L"#32770", L"Layer Test")) {}

    // The order of the members matters: result is initialised before the thread can write to it,
    // and window is looked up by the id of a thread that must already exist.
    INT_PTR result = 0;
    gui::WindowThread thread;
    HWND window;
};

TEST(ModalDialog, RoutesClicksMnemonicsAndHotKeysToTheirHandlers) {
    LayerDialog dialog;
    dialog.m_bRegisterHotKey = true;
    {
        Running run(dialog);
        ASSERT_NE(run.window, nullptr);
        ASSERT_TRUE(gui::Activate(run.window));

        gui::Click(gui::CentreOf(GetDlgItem(run.window, IDC_LAYER_PRESS)));
        gui::PressCombination({VK_MENU}, 'P');
        gui::PressCombination({VK_CONTROL, VK_MENU}, 'K');
        gui::PressKey(VK_ESCAPE);
        ASSERT_TRUE(run.thread.WaitForEnd());
        EXPECT_EQ(run.result, IDCANCEL);
    }
    // One press from the mouse click and one from Alt+P.
    EXPECT_EQ(dialog.m_nPressed, 2);
    EXPECT_EQ(dialog.m_HotKeys, (std::vector<HotKeySeen>{{7, MOD_CONTROL | MOD_ALT, 'K'}}));
}

TEST(ModalDialog, AHandlerOfOneParameterGetsItAsItsOwnType) {
    LayerDialog dialog;
    gui::TempFolder folder;
    const auto file = folder.Path() / L"dropped.txt";
    {
        Running run(dialog);
        ASSERT_NE(run.window, nullptr);
        ASSERT_TRUE(gui::DropFiles(run.window, {file}));
        EXPECT_TRUE(gui::WaitUntil([&] { return dialog.m_bDropHandled.load(); }));
        PostMessageW(run.window, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(run.thread.WaitForEnd());
    }
    EXPECT_EQ(dialog.m_Dropped, (std::vector<std::wstring>{file.wstring()}));
}

TEST(ModalDialog, PreTranslateMessageSeesKeysBeforeTheControlsDo) {
    LayerDialog dialog;
    {
        Running run(dialog);
        ASSERT_NE(run.window, nullptr);
        ASSERT_TRUE(gui::Activate(run.window));
        // Pressed without Shift, so the edit control shows small letters.
        for (WORD vk : {WORD{'A'}, WORD{'X'}, WORD{'B'}}) {
            gui::PressKey(vk);
        }
        // Keys are handled on the dialog's thread some time after they are sent, so the text is
        // awaited before Enter closes the dialog.
        EXPECT_TRUE(gui::WaitUntil([&] { return gui::ControlText(run.window, IDC_LAYER_EDIT) == L"ab"; }));
        // Enter presses the default button, and the default OK reads the controls back.
        gui::PressKey(VK_RETURN);
        ASSERT_TRUE(run.thread.WaitForEnd());
        EXPECT_EQ(run.result, IDOK);
    }
    EXPECT_EQ(dialog.m_nKeysSwallowed, 2);
    EXPECT_EQ(dialog.m_TextAtOk, "ab");
}

TEST(ModalDialog, EscapeTheCloseBoxAndTheSystemCloseCancel) {
    struct Way {
        const char* name;
        void (*perform)(HWND dialog);
        // Empty for Escape, which cancels without a system command; the other two ways pass
        // through WM_SYSCOMMAND.
        std::vector<UINT> sysCommands;
    };
    // The system commands reach the map's handler, whose Default() carries them out.
    const Way ways[] = {
        {"Escape", [](HWND) { gui::PressKey(VK_ESCAPE); }, {}},
        {"Alt+F4", [](HWND) { gui::PressCombination({VK_MENU}, VK_F4); }, {SC_CLOSE}},
        {"close box", [](HWND dialog) { PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }, {SC_CLOSE}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        LayerDialog dialog;
        Running run(dialog);
        ASSERT_NE(run.window, nullptr);
        ASSERT_TRUE(gui::Activate(run.window));
        way.perform(run.window);
        ASSERT_TRUE(run.thread.WaitForEnd());
        EXPECT_EQ(run.result, IDCANCEL);
        EXPECT_FALSE(IsWindow(run.window));
        EXPECT_EQ(dialog.m_SysCommands, way.sysCommands);
    }
}

TEST(ModalDialog, AQuitMessageEndsTheLoopAndStaysForTheLoopsAround) {
    LayerDialog dialog;
    bool quitLeft = false;
    {
        gui::WindowThread thread([&] {
            dialog.DoModal();
            MSG message{};
            // The peek runs on the dialog's own thread, since it sees that thread's queue alone.
            // The exit code 5 must still be in the message, or an outer loop would end with the
            // wrong one.
            quitLeft = PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) && message.wParam == 5;
        });
        HWND window = gui::WaitForThreadWindow(thread.ThreadId(), L"#32770", L"Layer Test");
        ASSERT_NE(window, nullptr);
        // Posted to the window to reach its thread's queue; PostQuitMessage would end the calling
        // thread's loop instead.
        PostMessageW(window, WM_QUIT, 5, 0);
        ASSERT_TRUE(thread.WaitForEnd());
        EXPECT_FALSE(IsWindow(window));
    }
    EXPECT_TRUE(quitLeft);
}

class TestApp : public CWinApp {};

TEST(ModalDialog, ADialogWithoutParentIsOwnedByTheMainWindowAndDisablesIt) {
    TestApp app;
    LayerDialog outer;
    outer.m_bOpenNestedOnPress = true;
    app.m_pMainWnd = &outer;
    {
        Running run(outer);
        ASSERT_NE(run.window, nullptr);
        ASSERT_TRUE(gui::Activate(run.window));
        gui::PressCombination({VK_MENU}, 'P');
        HWND nested = nullptr;
        ASSERT_TRUE(gui::WaitUntil([&] {
            nested = gui::FindTopWindow(GetCurrentProcessId(), L"#32770", L"Layer Test");
            // Both dialogs share class and title, so the search may find the outer one first; it
            // is repeated until another handle turns up.
            return nested && nested != run.window;
        }));
        EXPECT_EQ(GetWindow(nested, GW_OWNER), run.window);
        EXPECT_FALSE(IsWindowEnabled(run.window));
        gui::Activate(nested);
        gui::PressKey(VK_ESCAPE);
        EXPECT_TRUE(gui::WaitUntil([&] { return !IsWindow(nested); }));
        // Checked without a further wait, so the owner has to be enabled again before the nested
        // window is destroyed.
        EXPECT_TRUE(IsWindowEnabled(run.window));
        gui::Activate(run.window);
        gui::PressKey(VK_ESCAPE);
        ASSERT_TRUE(run.thread.WaitForEnd());
    }
    EXPECT_FALSE(outer.m_bOwnerEnabledInside);
}

TEST(ApplicationMessageBox, IsCaptionedWithTheProgramNameAndReportsTheButton) {
    int answer = 0;
    gui::WindowThread thread([&] { answer = AfxMessageBox("Are you really quit?", MB_YESNO); });
    HWND box = gui::WaitForThreadWindow(thread.ThreadId(), L"#32770", L"ui_layer_test");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(gui::MessageBoxText(box), L"Are you really quit?");
    ASSERT_TRUE(gui::AnswerMessageBox(box, IDNO));
    ASSERT_TRUE(thread.WaitForEnd());
    EXPECT_EQ(answer, IDNO);
}

class ListDialog : public CDialog {
public:
    ListDialog() : CDialog(102) {}
    CListBox m_List;
    std::string m_Selected;
    // Starts at -1 so that a handler that did not run cannot be mistaken for an emptied list.
    int m_nCountAfterReset = -1;

protected:
    void DoDataExchange(CDataExchange& dx) override { dx.Bind(1010, m_List); }
    bool OnInitDialog() override {
        // m_List is bound in DoDataExchange, which must have run before AddString can reach the
        // control, so the base call comes first.
        CDialog::OnInitDialog();
        // A sorting list box would show mail, Work, Zeta, so this order reveals any sorting.
        for (const char* name : {"Work", "mail", "Zeta"}) {
            m_List.AddString(name);
        }
        return true;
    }
    ui::MessageMap GetMessageMap() const override {
        static constexpr ui::MessageMapEntry entries[] = {
            ui::OnCommand<&ListDialog::OnLbnDblclk>(LBN_DBLCLK, 1010),
        };
        return entries;
    }

private:
    void OnLbnDblclk() {
        // The selected text is read before ResetContent, which drops the items and the selection
        // with them.
        m_Selected = m_List.GetText(m_List.GetCurSel());
        m_List.ResetContent();
        m_nCountAfterReset = m_List.GetCount();
        EndDialog(IDOK);
    }
};

TEST(ListBox, KeepsItsOrderAndReadsTheSelectionBack) {
    ListDialog dialog;
    {
        gui::WindowThread thread([&] { dialog.DoModal(); });
        HWND window = gui::WaitForThreadWindow(thread.ThreadId(), L"#32770", L"Vantrel");
        ASSERT_NE(window, nullptr);
        HWND list = GetDlgItem(window, 1010);
        EXPECT_EQ(gui::ListBoxItems(list), (std::vector<std::wstring>{L"Work", L"mail", L"Zeta"}));
        ASSERT_TRUE(gui::Activate(window));
        RECT item{};
        // Index 1 is "mail". The rectangle is in the list's client coordinates, so its centre is
        // converted to screen coordinates for the mouse.
        SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
        POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        ClientToScreen(list, &centre);
        gui::DoubleClick(centre);
        ASSERT_TRUE(thread.WaitForEnd());
    }
    EXPECT_EQ(dialog.m_Selected, "mail");
    EXPECT_EQ(dialog.m_nCountAfterReset, 0);
}

} // namespace
