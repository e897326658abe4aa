#pragma once

// Reads back the error records a program writes: the lines of today's file
// "<folder>\Log\<program>_<yyyymmdd>.error", without their time of day.

#include "Driver.h"

#include <filesystem>
#include <string>
#include <vector>

namespace gui {

class ErrorLog {
public:
    // Only records written after construction count.
    ErrorLog(const std::filesystem::path& workingFolder, const std::wstring& programTitle);

    std::vector<std::string> Records() const;
    // How many of the records since construction have exactly this text.
    std::size_t Count(const std::string& text) const;
    bool WaitForRecord(const std::string& text, Timeout timeout = kDefaultTimeout) const;

private:
    std::filesystem::path file_;
    std::uintmax_t start_ = 0;
};

} // namespace gui
