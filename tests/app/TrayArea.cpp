/*
 * Finds the tray icon and its menu by window class name, and works out where to click. Nothing is
 * remembered between calls: each looks at the desktop afresh, and the two that wait poll such a
 * look until it succeeds or time runs out.
 */
#include "TrayArea.h"

#include "Driver.h"

namespace app_test {
namespace {

// Wine's explorer keeps one child window per icon in its stand-alone tray window.
HWND FirstTrayIcon() {
    HWND tray = FindWindowW(L"__winex11_standalone_tray", nullptr);
    if (tray == nullptr || !IsWindowVisible(tray)) {
        return nullptr;
    }
    for (HWND icon = FindWindowExW(tray, nullptr, L"__winex11_tray_icon", nullptr); icon != nullptr;
         icon = FindWindowExW(tray, icon, L"__winex11_tray_icon", nullptr)) {
        if (IsWindowVisible(icon)) {
            return icon;
        }
    }
    return nullptr;
}

} // namespace

std::optional<POINT> TrayIconPoint() {
    HWND icon = FirstTrayIcon();
    if (icon == nullptr) {
        return std::nullopt;
    }
    RECT rect{};
    GetWindowRect(icon, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

bool TrayIconShown() {
    return FirstTrayIcon() != nullptr;
}

std::optional<POINT> WaitForTrayIcon() {
    std::optional<POINT> icon;
    // The lambda assigns while it tests, so the point returned is the one the last poll saw; after
    // a timeout that is empty.
    gui::WaitUntil([&] { return (icon = TrayIconPoint()).has_value(); });
    return icon;
}

bool OpenTrayMenu(POINT icon) {
    using namespace std::chrono_literals;
    gui::Click(icon, true);
    return gui::WaitUntil(MenuShown, 5s);
}

bool MenuShown() {
    return FindWindowW(L"#32768", nullptr) != nullptr;
}

} // namespace app_test
