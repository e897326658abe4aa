// The popup menu on a real window, worked with real keyboard and mouse input while it runs.
#include "orvo/Popup.h"

#include "Driver.h"
#include "OwnErrorLog.h"
#include "RecordingWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Orvo::Popup;

// A user who waits for the menu to open and then acts on it, while the test's own thread is inside
// the menu's loop. A menu still open well after the act would hold the test forever; it is then
// closed by a posted Escape, and the test fails on NeededRescue().
class User {
public:
    explicit User(std::function<void(HWND menu)> act)
        : thread_([this, act = std::move(act)] {
              const HWND menu = gui::WaitForWindow(GetCurrentProcessId(), L"#32768", L"");
              if (menu == nullptr) {
                  return;
              }
              sawMenu_ = true;
              act(menu);
              if (!gui::WaitUntil([menu] { return !IsWindowVisible(menu); }, std::chrono::seconds(10))) {
                  neededRescue_ = true;
                  PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
              }
          }) {}

    // Whether the menu was on the screen before it closed.
    bool SawMenu() const { return sawMenu_; }
    bool NeededRescue() const { return neededRescue_; }

private:
    std::atomic<bool> sawMenu_ = false;
    std::atomic<bool> neededRescue_ = false;
    std::jthread thread_;
};

class PopupTest : public testing::Test {
protected:
    void SetUp() override {
        owner = window.Handle();
        gui::MoveMouse(gui::CentreOf(owner));
    }

    // Two items, each noting its own call.
    void AddTwoItems(Popup& popup, bool secondReports = true) {
        ASSERT_TRUE(popup.Add("&Alpha", [this] {
            calls.push_back("Alpha");
            return true;
        }));
        ASSERT_TRUE(popup.Add("&Beta", [this, secondReports] {
            calls.push_back("Beta");
            return secondReports;
        }));
    }

    gui::RecordingWindow window{};
    HWND owner = nullptr;
    std::vector<std::string> calls;
};

TEST_F(PopupTest, ItemsTakeIdsFrom1524) {
    Popup popup(owner);
    AddTwoItems(popup);
    EXPECT_EQ(GetMenuItemCount(popup.Handle()), 2);
    EXPECT_EQ(GetMenuItemID(popup.Handle(), 0), 1524u);
    EXPECT_EQ(GetMenuItemID(popup.Handle(), 1), 1525u);
}

// What a user does with the open menu, and what comes of it.
struct MenuCase {
    const char* name;
    bool secondReports; // what Beta's callback answers
    void (*act)(HWND window, HMENU menu);
    bool chosen; // what Show answers
    std::vector<std::string> calls;
};

void PrintTo(const MenuCase& c, std::ostream* out) {
    *out << c.name;
}

void PressB(HWND, HMENU) {
    gui::PressKey('B');
}

void DownAndEnter(HWND, HMENU menu) {
    // The first Down highlights the first item, once the menu's loop has the keyboard.
    const auto firstHighlighted = [menu] { return (GetMenuState(menu, 0, MF_BYPOSITION) & MF_HILITE) != 0; };
    for (int press = 0; press < 3 && !firstHighlighted(); ++press) {
        gui::PressKey(VK_DOWN);
        gui::WaitUntil(firstHighlighted, std::chrono::seconds(1));
    }
    gui::PressKey(VK_RETURN);
}

void PressEscape(HWND, HMENU) {
    gui::PressKey(VK_ESCAPE);
}

void ClickElsewhere(HWND window, HMENU) {
    RECT area{};
    GetWindowRect(window, &area);
    // Wine now and then lets the first click through to the window under it; a user clicks again.
    for (int click = 0; click < 3 && IsWindowVisible(window); ++click) {
        gui::Click({area.left - 40, area.top - 40});
        gui::WaitUntil([window] { return !IsWindowVisible(window); }, std::chrono::seconds(2));
    }
}

const MenuCase kMenuCases[] = {
    {"AKeyCallsThatItemsCallbackOnly", true, PressB, true, {"Beta"}},
    {"TheArrowKeysAndEnterCallTheFirstItem", true, DownAndEnter, true, {"Alpha"}},
    {"ACallbackThatReportsFalseStillCountsAsChosen", false, PressB, true, {"Beta"}},
    {"EscapeClosesTheMenuWithoutACall", true, PressEscape, false, {}},
    {"AClickElsewhereClosesTheMenuWithoutACall", true, ClickElsewhere, false, {}},
};

class PopupMenuTest : public PopupTest, public testing::WithParamInterface<MenuCase> {};

TEST_P(PopupMenuTest, WhatTheUserDoesDecidesTheCall) {
    const MenuCase& c = GetParam();
    Popup popup(owner);
    AddTwoItems(popup, c.secondReports);
    const HMENU menu = popup.Handle();
    const User user([&c, menu](HWND shown) { c.act(shown, menu); });
    EXPECT_EQ(popup.Show(), c.chosen);
    EXPECT_TRUE(user.SawMenu());
    EXPECT_FALSE(user.NeededRescue());
    EXPECT_EQ(calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(Acts, PopupMenuTest, testing::ValuesIn(kMenuCases),
                         [](const testing::TestParamInfo<MenuCase>& test) { return test.param.name; });

TEST_F(PopupTest, TheOwnerIsTheWindowThatExistsWhenTheMenuIsShown) {
    HWND later = nullptr;
    Popup popup(later);
    AddTwoItems(popup);
    // No window yet: nothing can be brought forward, so nothing is shown.
    EXPECT_FALSE(popup.Show());
    later = owner;
    const User user([](HWND) { gui::PressKey('A'); });
    EXPECT_TRUE(popup.Show());
    EXPECT_TRUE(user.SawMenu());
    EXPECT_FALSE(user.NeededRescue());
    EXPECT_EQ(calls, (std::vector<std::string>{"Alpha"}));
}

TEST_F(PopupTest, ARefusedItemIsLoggedAndConsumesNoId) {
    Popup popup(owner);
    AddTwoItems(popup);
    // A menu the system no longer knows refuses every item.
    ASSERT_TRUE(DestroyMenu(popup.Handle()));
    const gui::OwnErrorLog log;
    EXPECT_FALSE(popup.Add("&Exit", [] { return true; }));
    EXPECT_FALSE(popup.Add("&Exit", [] { return true; }));
    EXPECT_EQ(log.Count("Orvo::Popup::Add Error. [1526, &Exit]"), 2u);
}

} // namespace
