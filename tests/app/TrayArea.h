#pragma once

// The notification area as Wine shows it without a desktop task bar: a small window of its own
// explorer that holds the icons.

#include <windows.h>

#include <optional>

namespace app_test {

// The screen point of the program's tray icon, while it is shown.
std::optional<POINT> TrayIconPoint();
// Whether the notification area holds an icon at all.
bool TrayIconShown();
// The icon's point once it shows (none if it did not within the default timeout).
std::optional<POINT> WaitForTrayIcon();
// Right-clicks the icon, as a user opens its menu; whether the menu showed.
bool OpenTrayMenu(POINT icon);
// Whether a menu is open on the desktop: the tray icon's or a window's system menu.
bool MenuShown();

} // namespace app_test
