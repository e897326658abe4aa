#pragma once

// Programs of the Linux side that tests start from Wine (xdotool, a GTK drag source), and the Unix
// names of the Windows paths they are given.

#include "Driver.h"

#include <filesystem>
#include <optional>
#include <string>

namespace gui {

// Wine's Unix name of a Windows path; empty when it has none.
std::string UnixFileName(const std::filesystem::path& path);

// Runs the shell command on the Linux side, waits until it has ended and gives its exit status; none
// when it did not start or did not end within the timeout. A Unix program started from Wine has no
// process Windows can wait on: the command tells its end, and its status, by a file it writes in the
// Linux side's /tmp. The command goes to the shell as one quoted argument: it holds no double quote.
std::optional<int> RunOnLinux(const std::string& command, Timeout timeout);

} // namespace gui
