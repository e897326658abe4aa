#pragma once

// Delivers a drop of files to a window of another process as the shell does when files are dragged
// onto it: a WM_DROPFILES whose handle names a DROPFILES block in the target's memory. A drag from
// a real drag source cannot be started from a Windows-side driver under Wine (an OLE drag does not
// reach a window that only accepts dropped files), so this is the closest real path.

#include <windows.h>

#include <filesystem>
#include <vector>

namespace gui {

// The point is the drop position in the window's client area. False when the block could not be
// placed in the target or the message not posted.
bool DropFiles(HWND target, const std::vector<std::filesystem::path>& files, POINT point = {20, 20});

} // namespace gui
