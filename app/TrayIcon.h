#pragma once

// The main dialog's icon in the notification area: the message its mouse activity arrives as, and
// the shell's announcement that a new task bar has started and holds no icons.

#include <windows.h>

// Also posted by a second start of the program, with WM_LBUTTONDBLCLK, to bring the first one back.
inline constexpr UINT kTrayNotifyMessage = WM_USER + 100;

// Registered by name, so its number is the same in every process of the session.
UINT TaskbarCreatedMessage();
