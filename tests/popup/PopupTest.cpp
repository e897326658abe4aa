// The popup menu on a real window, worked with real keyboard and mouse input while it runs.
#include "Popup.h"

#include "Driver.h"
#include "ExclusiveInput.h"
#include "OwnErrorLog.h"
#include "RecordingWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Orvo::Popup;

// A user who waits for the menu to open and then acts on it, while the test's own thread is inside
// the menu's loop.
class User {
public:
    explicit User(std::function<void(HWND menu)> act)
        : thread_([this, act = std::move(act)] {
              const HWND menu = gui::WaitForWindow(GetCurrentProcessId(), L"#32768", L"");
              if (menu != nullptr) {
                  sawMenu_ = true;
                  act(menu);
              }
          }) {}

    // Whether the menu was on the screen before it closed.
    bool SawMenu() const { return sawMenu_; }

private:
    std::atomic<bool> sawMenu_ = false;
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

    gui::ExclusiveInput input;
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

TEST_F(PopupTest, ChoosingAnItemCallsItsCallbackOnly) {
    Popup popup(owner);
    AddTwoItems(popup);
    const User user([](HWND) { gui::PressKey('B'); });
    EXPECT_TRUE(popup.Show());
    EXPECT_TRUE(user.SawMenu());
    EXPECT_EQ(calls, (std::vector<std::string>{"Beta"}));
}

TEST_F(PopupTest, ChoosingWithTheArrowKeysAndEnterCallsTheFirstItem) {
    Popup popup(owner);
    AddTwoItems(popup);
    const User user([](HWND) {
        gui::PressKey(VK_DOWN);
        gui::PressKey(VK_RETURN);
    });
    EXPECT_TRUE(popup.Show());
    EXPECT_TRUE(user.SawMenu());
    EXPECT_EQ(calls, (std::vector<std::string>{"Alpha"}));
}

TEST_F(PopupTest, ACallbackThatReportsFalseStillCountsAsChosen) {
    Popup popup(owner);
    AddTwoItems(popup, false);
    const User user([](HWND) { gui::PressKey('B'); });
    EXPECT_TRUE(popup.Show());
    EXPECT_TRUE(user.SawMenu());
    EXPECT_EQ(calls, (std::vector<std::string>{"Beta"}));
}

TEST_F(PopupTest, EscapeClosesTheMenuWithoutACall) {
    Popup popup(owner);
    AddTwoItems(popup);
    const User user([](HWND) { gui::PressKey(VK_ESCAPE); });
    EXPECT_FALSE(popup.Show());
    EXPECT_TRUE(user.SawMenu());
    EXPECT_TRUE(calls.empty());
}

TEST_F(PopupTest, AClickElsewhereClosesTheMenuWithoutACall) {
    Popup popup(owner);
    AddTwoItems(popup);
    const User user([](HWND menu) {
        RECT area{};
        GetWindowRect(menu, &area);
        gui::Click({area.left - 40, area.top - 40});
    });
    EXPECT_FALSE(popup.Show());
    EXPECT_TRUE(user.SawMenu());
    EXPECT_TRUE(calls.empty());
}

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
