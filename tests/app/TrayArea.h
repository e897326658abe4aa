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

} // namespace app_test
