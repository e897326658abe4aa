// The GUI driver against a tiny window program: start, type, read, answer, screenshot, close.
#include "Driver.h"
#include "SmokeWindowIds.h"

#include <gtest/gtest.h>

namespace {

TEST(GuiDriver, DrivesARealWindowAsAUserWould) {
    gui::TempFolder folder;
    gui::Process program(SMOKE_WINDOW_EXE, L"", folder.Path());
    ASSERT_TRUE(program.Started());

    HWND main = gui::WaitForWindow(program.Id(), L"", L"Gui smoke");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(gui::Activate(main));

    gui::TypeText(L"hello, wine");
    HWND edit = GetDlgItem(main, kSmokeEditId);
    EXPECT_TRUE(gui::WaitUntil([&] { return gui::WindowText(edit) == L"hello, wine"; }));
    EXPECT_TRUE(gui::SaveScreenshot(main, L"smoke-window.png"));

    // Alt+H presses "&Hello", which shows the typed text in a message box.
    gui::PressCombination({VK_MENU}, 'H');
    HWND box = gui::WaitForMessageBox(program.Id(), L"Gui smoke");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(gui::MessageBoxText(box), L"hello, wine");
    EXPECT_TRUE(gui::AnswerMessageBox(box, IDOK));

    // Alt+F4 ends the program, as it would for a user.
    gui::Activate(main);
    gui::PressCombination({VK_MENU}, VK_F4);
    const auto exitCode = program.WaitForExit();
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_EQ(*exitCode, 0u);
}

} // namespace
