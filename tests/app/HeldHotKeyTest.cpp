// A stored combination that another program holds: the selected entry's hot key display says so
// while that program holds it, and once it has let go the combination works from the moment the
// user comes back to Vantrel, but not while the editor is open.
#include "Conversion.h"
#include "ErrorLog.h"
#include "HeldByAnotherProgram.h"
#include "RecordingWindow.h"
#include "VantrelUnderTest.h"
#include "orvo/HotKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

using namespace app_test;
using namespace std::chrono_literals;

TEST(HeldHotKey, IsShownAsBusyAndWorksOnceTheOtherProgramHasGoneAndVantrelIsActivated) {
    Workspace workspace;
    const HotKeyValue held{MOD_CONTROL | MOD_ALT, 'J'};
    const HotKeyValue working{MOD_CONTROL | MOD_ALT, 'K'};
    workspace.WriteCatalogue(
        {ShortCutElement("Held", Text::WideToAnsi(workspace.Recorder().wstring()), "held", "3|74"),
         ShortCutElement("Working", "C:\\working.exe", "", "3|75")});
    gui::HeldByAnotherProgram other(HOTKEY_HOLDER_EXE, held, workspace.Folder());
    ASSERT_TRUE(other.Holds());

    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    const std::wstring heldText = Text::AnsiToWide(Orvo::HotKey::ValueToString(held));
    // A combination that works shows just as it is.
    vantrel.Select(1);
    ASSERT_TRUE(gui::WaitUntil([&] { return vantrel.ShownName() == L"Working"; }));
    EXPECT_EQ(vantrel.ShownHotKey(), Text::AnsiToWide(Orvo::HotKey::ValueToString(working)));
    vantrel.Select(0);
    ASSERT_TRUE(gui::WaitUntil([&] { return vantrel.ShownName() == L"Held"; }));
    EXPECT_EQ(vantrel.ShownHotKey(), heldText + L" busy");
    gui::SaveScreenshot(vantrel.Main(), L"main-held-hot-key.png");

    // The other program ends; the user works in another window a while, then comes back.
    ASSERT_TRUE(other.Exit());
    gui::RecordingWindow elsewhere({});
    ASSERT_TRUE(gui::Activate(elsewhere.Handle()));
    EXPECT_EQ(vantrel.ShownHotKey(), heldText + L" busy") << "nothing has asked the system again yet";
    ASSERT_TRUE(vantrel.Activate());
    EXPECT_TRUE(gui::WaitUntil([&] { return vantrel.ShownHotKey() == heldText; }));

    // The combination now opens its shortcut from anywhere.
    ASSERT_TRUE(gui::Activate(elsewhere.Handle()));
    gui::PressCombination({VK_CONTROL, VK_MENU}, 'J');
    ASSERT_TRUE(workspace.WaitForLaunches(1));
    EXPECT_EQ(workspace.Launches().front().arguments, "held");
}

// The other program lets go while the user has the editor open to choose another combination, and
// the user comes back to the editor: the combination stays released until the editor closes, so
// that the capture field sees it rather than launching the shortcut.
TEST(HeldHotKey, LetGoWhileTheEditorIsOpenIsNotTakenUntilTheEditorCloses) {
    Workspace workspace;
    const HotKeyValue held{MOD_CONTROL | MOD_ALT, 'J'};
    workspace.WriteCatalogue(
        {ShortCutElement("Held", Text::WideToAnsi(workspace.Recorder().wstring()), "held", "3|74")});
    gui::HeldByAnotherProgram other(HOTKEY_HOLDER_EXE, held, workspace.Folder());
    ASSERT_TRUE(other.Holds());
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    const gui::ErrorLog log(workspace.Folder(), L"Vantrel");

    vantrel.Select(0);
    vantrel.ClickButton(kEdit);
    HWND editor = vantrel.WaitForEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(other.Exit());
    gui::RecordingWindow elsewhere({});
    ASSERT_TRUE(gui::Activate(elsewhere.Handle()));
    ASSERT_TRUE(gui::Activate(editor));

    HWND field = GetDlgItem(editor, kEditorHotKey);
    gui::Click(gui::CentreOf(field));
    ASSERT_TRUE(gui::WaitUntil([&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(GetWindowThreadProcessId(editor, nullptr), &info) && info.hwndFocus == field;
    }));
    const auto capture = [&](WORD key) {
        const std::wstring before = gui::WindowText(field);
        gui::KeyDown(VK_CONTROL);
        gui::KeyDown(VK_MENU);
        // Held a while before the key, as a user does (see Vantrel::FillEditor).
        std::this_thread::sleep_for(120ms);
        gui::PressKey(key);
        const bool changed = gui::WaitUntil([&] { return gui::WindowText(field) != before; }, 3s);
        gui::KeyUp(VK_MENU);
        gui::KeyUp(VK_CONTROL);
        return changed;
    };
    ASSERT_TRUE(capture('K'));
    EXPECT_EQ(gui::WindowText(field),
              Text::AnsiToWide(Orvo::HotKey::ValueToString({MOD_CONTROL | MOD_ALT, 'K'})));
    // The field sees the combination, and refuses it because the catalogue has it.
    EXPECT_TRUE(capture('J'));
    EXPECT_EQ(gui::WindowText(field), L"");
    gui::Click(gui::CentreOf(GetDlgItem(editor, kEditorCancel)));
    ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindow(editor); }));

    // Closed, the editor has given the combination back to the shortcut, once.
    ASSERT_TRUE(gui::Activate(elsewhere.Handle()));
    gui::PressCombination({VK_CONTROL, VK_MENU}, 'J');
    ASSERT_TRUE(workspace.WaitForLaunches(1));
    EXPECT_EQ(workspace.Launches(),
              (std::vector<Launch>{{Text::WideToAnsi(workspace.Tools().wstring()), "held"}}));
    // Nor was it found registered already when the editor closed.
    const auto records = log.Records();
    EXPECT_EQ(std::ranges::count_if(
                  records,
                  [](const std::string& text) { return text.starts_with("Orvo::HotKey::Register Hwnd ["); }),
              0)
        << "the already-registered record";
}

} // namespace
