/*
 * Reading writes a marker record through the same log and waits for it, then returns the records
 * without the markers; counting builds on that reading.
 */
#include "OwnErrorLog.h"

#include "orvo/Log.h"

#include <algorithm>

namespace gui {

namespace {

std::wstring OwnProgramTitle() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).stem().wstring();
}

constexpr char kMarkerPrefix[] = "gui::OwnErrorLog marker ";

} // namespace

OwnErrorLog::OwnErrorLog() : log_(std::filesystem::current_path(), OwnProgramTitle()) {}

std::vector<std::string> OwnErrorLog::Records() const {
    static unsigned markers = 0;
    // The process id and the counter make each marker new, so the wait cannot be met by one from
    // an earlier call.
    const std::string marker =
        kMarkerPrefix + std::to_string(GetCurrentProcessId()) + "." + std::to_string(++markers);
    Orvo::LogError record;
    record.Print("%s", marker.c_str());
    log_.WaitForRecord(marker);
    auto records = log_.Records();
    // Drops the markers of earlier calls too, not just this one.
    std::erase_if(records, [](const std::string& text) { return text.starts_with(kMarkerPrefix); });
    return records;
}

std::size_t OwnErrorLog::Count(const std::string& text) const {
    const auto records = Records();
    return static_cast<std::size_t>(std::count(records.begin(), records.end(), text));
}

} // namespace gui
