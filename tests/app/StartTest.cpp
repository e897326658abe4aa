// One copy per user: a second start hands over to the first; and every way the program ends gives
// its hot keys back.
#include "RecordingWindow.h"
#include "TrayArea.h"
#include "VantrelUnderTest.h"

#include <gtest/gtest.h>

namespace {

using namespace app_test;
using namespace std::chrono_literals;

// The combinations of the prepared catalogue.
const struct {
    UINT modifiers;
    UINT key;
} kCombinations[] = {{MOD_CONTROL | MOD_ALT, 'M'}, {MOD_SHIFT | MOD_ALT, VK_F7}};

void PrepareCatalogue(const Workspace& workspace) {
    workspace.WriteCatalogue({ShortCutElement("One", "C:\\one.exe", "", "3|77"),
                              ShortCutElement("Two", "C:\\two.exe", "", "5|118")});
}

// Whether another program can take every combination of the catalogue.
bool CombinationsFree() {
    gui::RecordingWindow other({});
    bool free = true;
    int id = 1;
    for (const auto& combination : kCombinations) {
        if (RegisterHotKey(other.Handle(), id, combination.modifiers, combination.key)) {
            UnregisterHotKey(other.Handle(), id);
        } else {
            free = false;
        }
        ++id;
    }
    return free;
}

TEST(Start, SecondStartBringsTheVisibleFirstForwardAndEnds) {
    Workspace workspace;
    Vantrel first(workspace);
    ASSERT_TRUE(first.Started());
    gui::RecordingWindow other({});
    ASSERT_TRUE(gui::Activate(other.Handle()));

    gui::Process second(VANTREL_EXE, L"", workspace.Folder());
    ASSERT_TRUE(second.Started());
    const auto exitCode = second.WaitForExit();
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_EQ(*exitCode, 0u);
    EXPECT_TRUE(gui::WaitUntil([&] { return GetForegroundWindow() == first.Main(); }));
    EXPECT_TRUE(first.Visible());
    EXPECT_FALSE(TrayIconShown());
}

TEST(Start, SecondStartBringsTheFirstBackFromTheTray) {
    Workspace workspace;
    Vantrel first(workspace);
    ASSERT_TRUE(first.Started());
    first.Minimise();
    ASSERT_TRUE(gui::WaitUntil([] { return TrayIconShown(); }));

    gui::Process second(VANTREL_EXE, L"", workspace.Folder());
    ASSERT_TRUE(second.Started());
    EXPECT_TRUE(second.WaitForExit().has_value());
    EXPECT_TRUE(gui::WaitUntil([&] { return first.Visible(); }));
    EXPECT_TRUE(gui::WaitUntil([&] { return GetForegroundWindow() == first.Main(); }));
    EXPECT_TRUE(gui::WaitUntil([] { return !TrayIconShown(); }));
}

TEST(Start, QuitQuestionAnsweredNoKeepsRunningAndYesEnds) {
    Workspace workspace;
    PrepareCatalogue(workspace);
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    EXPECT_FALSE(CombinationsFree()) << "held while Vantrel runs";

    vantrel.Activate();
    gui::PressCombination({VK_MENU}, VK_F4);
    EXPECT_EQ(vantrel.AnswerMessageBox(IDNO), L"Are you really quit?");
    EXPECT_FALSE(vantrel.Ended(500ms));
    EXPECT_TRUE(vantrel.Visible());

    // Close in the system menu asks the same question.
    vantrel.Activate();
    gui::PressCombination({VK_MENU}, VK_SPACE);
    ASSERT_TRUE(gui::WaitUntil([] { return FindWindowW(L"#32768", nullptr) != nullptr; }, 3s));
    gui::PressKey('C');
    EXPECT_EQ(vantrel.AnswerMessageBox(IDYES), L"Are you really quit?");
    const auto exitCode = vantrel.Process().WaitForExit();
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_EQ(*exitCode, 0u);
    EXPECT_TRUE(CombinationsFree());
}

TEST(Start, EscapeEndsWithoutQuestionAndFreesTheCombinations) {
    Workspace workspace;
    PrepareCatalogue(workspace);
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    EXPECT_FALSE(CombinationsFree());
    vantrel.Activate();
    gui::PressKey(VK_ESCAPE);
    EXPECT_TRUE(vantrel.Ended());
    EXPECT_FALSE(vantrel.MessageBoxShown());
    EXPECT_TRUE(CombinationsFree());
}

TEST(Start, TrayExitFreesTheCombinations) {
    Workspace workspace;
    PrepareCatalogue(workspace);
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    vantrel.Minimise();
    std::optional<POINT> icon;
    ASSERT_TRUE(gui::WaitUntil([&] { return (icon = TrayIconPoint()).has_value(); }));
    gui::Click(*icon, true);
    ASSERT_TRUE(gui::WaitUntil([] { return FindWindowW(L"#32768", nullptr) != nullptr; }, 5s));
    gui::PressKey('E');
    EXPECT_TRUE(vantrel.Ended());
    EXPECT_TRUE(CombinationsFree());
}

} // namespace
