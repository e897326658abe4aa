// Minimising into the notification area, the icon's double-click and menu, and hot keys while
// hidden.
#include "Conversion.h"
#include "RecordingWindow.h"
#include "TrayArea.h"
#include "VantrelUnderTest.h"

#include <gtest/gtest.h>

#include <shellapi.h>

namespace {

using namespace app_test;
using namespace std::chrono_literals;

// Starts a fresh program for each test on a catalogue of two entries. Members are destroyed in
// reverse order, so the workspace outlives the driver of the program that runs in its folder.
class Tray : public ::testing::Test {
protected:
    void SetUp() override {
        // The hot key is written as modifiers, a bar and the key: 3 is MOD_ALT (1) plus
        // MOD_CONTROL (2), and 76 is 'L'. The first entry's path is the recorder, so a launch of
        // it can be read back.
        workspace.WriteCatalogue(
            {ShortCutElement("First", Text::WideToAnsi(workspace.Recorder().wstring()), "from tray", "3|76"),
             ShortCutElement("Second", "C:\\second.exe")});
        // Constructing the driver starts the program, so the catalogue has to be written before
        // this; hence the pointer rather than a plain member.
        vantrel = std::make_unique<Vantrel>(workspace);
        ASSERT_TRUE(vantrel->Started());
    }

    // Minimised, with the icon in the tray.
    POINT MinimiseToTray() {
        vantrel->Minimise();
        EXPECT_FALSE(vantrel->Visible());
        const std::optional<POINT> icon = WaitForTrayIcon();
        EXPECT_TRUE(icon.has_value());
        // The ASSERT macros need a function that returns void, so a missing icon is recorded as a
        // failure and the test goes on with the point (0, 0).
        return icon.value_or(POINT{});
    }

    Workspace workspace;
    std::unique_ptr<Vantrel> vantrel;
};

TEST_F(Tray, MinimiseHidesAndDoubleClickRestoresWithTheSelection) {
    // The second entry, so that a selection reset to the first one or to none would be noticed
    // after the restore.
    vantrel->Select(1);
    ASSERT_TRUE(gui::WaitUntil([&] { return vantrel->ShownName() == L"Second"; }));
    EXPECT_FALSE(TrayIconShown());
    const POINT icon = MinimiseToTray();
    EXPECT_FALSE(IsIconic(vantrel->Main())) << "hidden, not minimised";

    gui::DoubleClick(icon);
    ASSERT_TRUE(gui::WaitUntil([&] { return vantrel->Visible(); }));
    EXPECT_FALSE(IsIconic(vantrel->Main()));
    EXPECT_EQ(vantrel->Selection(), 1);
    EXPECT_EQ(vantrel->ShownName(), L"Second");
    EXPECT_TRUE(gui::WaitUntil([] { return !TrayIconShown(); }));
}

TEST_F(Tray, HotKeyLaunchesWhileHidden) {
    MinimiseToTray();
    // With another window in the foreground, the keys can reach the hidden program only through
    // its registered hot key.
    gui::RecordingWindow other({});
    ASSERT_TRUE(gui::Activate(other.Handle()));
    gui::PressCombination({VK_CONTROL, VK_MENU}, 'L');
    ASSERT_TRUE(workspace.WaitForLaunches(1));
    EXPECT_EQ(workspace.Launches().front().arguments, "from tray");
    EXPECT_FALSE(vantrel->Visible());
}

TEST_F(Tray, MenuExitEndsWithoutQuestionAndTakesTheIcon) {
    const POINT icon = MinimiseToTray();
    ASSERT_TRUE(OpenTrayMenu(icon));
    gui::SaveScreenshot(nullptr, L"tray-menu.png");
    gui::PressKey('E');
    EXPECT_TRUE(vantrel->Ended());
    EXPECT_FALSE(vantrel->MessageBoxShown());
    EXPECT_TRUE(gui::WaitUntil([] { return !TrayIconShown(); }));
}

// The menu makes the hidden window the foreground one, which it stays when the menu closes without a
// choice: what the user types next must not act on a window that is not there to see.
TEST_F(Tray, KeysTypedAfterTheMenuClosesWithoutAChoiceDoNothing) {
    // From the first entry each key would leave a trace: Down or 'S' would move the selection to
    // 1, and Return would launch the recorder.
    vantrel->Select(0);
    ASSERT_TRUE(gui::WaitUntil([&] { return vantrel->ShownName() == L"First"; }));
    const POINT icon = MinimiseToTray();
    struct Case {
        const char* wouldDo;
        std::initializer_list<WORD> modifiers;
        WORD key;
    };
    const Case cases[] = {
        {"select the next entry", {}, VK_DOWN},    {"select an entry by its first letter", {}, 'S'},
        {"launch the entry shown", {}, VK_RETURN}, {"ask the quit question", {VK_MENU}, VK_F4},
        {"end the program", {}, VK_ESCAPE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wouldDo);
        const int selection = vantrel->Selection();
        ASSERT_TRUE(OpenTrayMenu(icon));
        gui::PressKey(VK_ESCAPE);
        // Until the menu is gone it takes the keys itself, and the key under test would never be
        // tried on the hidden window.
        ASSERT_TRUE(gui::WaitUntil([] { return !MenuShown(); }));
        gui::PressCombination(c.modifiers, c.key);
        // What the key would do shows within moments; a second is ample.
        EXPECT_FALSE(vantrel->Ended(1s));
        EXPECT_FALSE(vantrel->MessageBoxShown());
        EXPECT_EQ(vantrel->Selection(), selection);
        EXPECT_TRUE(workspace.Launches().empty());
        EXPECT_FALSE(vantrel->Visible());
        // The EXPECT checks above do not stop the test, and once the program has ended the
        // remaining cases have no icon to open a menu from.
        if (vantrel->Ended(0ms)) {
            return;
        }
    }
    gui::DoubleClick(icon);
    ASSERT_TRUE(gui::WaitUntil([&] { return vantrel->Visible(); }));
    EXPECT_EQ(vantrel->ShownName(), L"First");
}

TEST_F(Tray, IconComesBackWhenTheShellAnnouncesANewTaskBar) {
    MinimiseToTray();
    // A restarted shell has lost every icon; it then tells every window so.
    NOTIFYICONDATAW gone{};
    gone.cbSize = sizeof gone;
    gone.hWnd = vantrel->Main();
    // The shell knows an icon by its window and id together, so this has to equal the id the
    // program registered; otherwise the delete below fails.
    gone.uID = 128;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &gone));
    ASSERT_TRUE(gui::WaitUntil([] { return !TrayIconShown(); }));
    // Registering the same name gives the same message number in every process, and a broadcast
    // reaches hidden top-level windows too. A hung window is given up on rather than blocking the
    // test.
    SendMessageTimeoutW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0, SMTO_ABORTIFHUNG,
                        2000, nullptr);
    const std::optional<POINT> icon = WaitForTrayIcon();
    ASSERT_TRUE(icon.has_value());
    gui::DoubleClick(*icon);
    EXPECT_TRUE(gui::WaitUntil([&] { return vantrel->Visible(); }));
}

TEST_F(Tray, ShownWindowIgnoresTheShellAnnouncement) {
    SendMessageTimeoutW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0, SMTO_ABORTIFHUNG,
                        2000, nullptr);
    // Here the wait is meant to run out: an icon added a little late would be missed by a single
    // look.
    EXPECT_FALSE(gui::WaitUntil([] { return TrayIconShown(); }, 500ms));
    EXPECT_TRUE(vantrel->Visible());
}

} // namespace
