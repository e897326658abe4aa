// A stored combination that another program holds: the selected entry's hot key display says so
// while that program holds it, and once it has let go the combination works from the moment the
// user comes back to Vantrel.
#include "Conversion.h"
#include "HeldByAnotherProgram.h"
#include "RecordingWindow.h"
#include "VantrelUnderTest.h"
#include "orvo/HotKey.h"

#include <gtest/gtest.h>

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

} // namespace
