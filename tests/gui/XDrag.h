#pragma once

// A real drag and drop from the X side, as a user drags files from a Linux file manager onto a Wine
// window: a GTK drag source on the same X display offers the files, and the X pointer carries them
// with its button held to the point and lets go (x_drag_source.py, run as a Unix program). Wine turns
// the XDND drop into WM_DROPFILES for a window that accepts dropped files.

#include "Driver.h"

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace gui {

using namespace std::chrono_literals;

// Drags the files onto the screen point and drops them there; the outcome the drag source saw:
// "dropped" when the target took the drop, else what happened instead and how far the drag had come.
std::string DragFromX(POINT screen, const std::vector<std::filesystem::path>& files, Timeout timeout = 40s);

} // namespace gui
