#pragma once

// What the main dialog's layout holds beyond its template, for the program and its tests.

#include <windows.h>

// Where the current shortcut's icon sits, in dialog units: left of the name label and display,
// below the list. In the template's own font at 96 DPI (base units 6 x 12) this is client pixel
// (8, 138); in dialog units it stays in that place with any font and at any resolution.
inline constexpr POINT kShortCutIconPlace{5, 92};
