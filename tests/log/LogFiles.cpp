/*
 * Turns log files on disk into data a test can compare: it picks files by extension, orders them
 * by name and splits them into lines. The waiting functions repeat that whole read until enough
 * lines hold a text or the time is up. Nothing is kept between calls, so each one sees the files
 * as they are at that moment.
 */
#include "LogFiles.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <thread>

namespace logtest {

std::vector<LogFile> ReadLogFiles(const std::filesystem::path& folder, const std::string& category) {
    std::vector<LogFile> files;
    std::error_code error;
    // With the error code, a folder that does not exist yields no entries instead of an exception,
    // so callers can poll before it is created.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file() || entry.path().extension().string() != "." + category) {
            continue;
        }
        LogFile file;
        file.name = entry.path().filename().string();
        // Binary mode keeps the carriage returns in bytes, where tests count them; only lines
        // loses them.
        std::ifstream stream(entry.path(), std::ios::binary);
        file.bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
        std::istringstream text(file.bytes);
        for (std::string line; std::getline(text, line);) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            file.lines.push_back(line);
        }
        files.push_back(std::move(file));
    }
    // Date stamps are padded with zeros, so for one program and category name order is also time
    // order.
    std::sort(files.begin(), files.end(), [](const LogFile& a, const LogFile& b) { return a.name < b.name; });
    return files;
}

std::vector<std::string> ReadLines(const std::filesystem::path& folder, const std::string& category) {
    std::vector<std::string> lines;
    for (LogFile& file : ReadLogFiles(folder, category)) {
        std::move(file.lines.begin(), file.lines.end(), std::back_inserter(lines));
    }
    return lines;
}

bool WaitForLine(const std::filesystem::path& folder, const std::string& category, const std::string& text,
                 std::chrono::milliseconds timeout) {
    return WaitForLines(folder, category, text, 1, timeout);
}

bool WaitForLines(const std::filesystem::path& folder, const std::string& category, const std::string& text,
                  std::size_t count, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto lines = ReadLines(folder, category);
        if (static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.find(text) != std::string::npos;
            })) >= count) {
            return true;
        }
        // The time is checked only after a read, so even a timeout of zero looks at the files
        // once.
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
}

bool HasTimePrefix(const std::string& line) {
    static const std::regex prefix(R"(^([01]\d|2[0-3]):[0-5]\d:[0-5]\d,\d{3}\t)");
    return std::regex_search(line, prefix);
}

std::string TextOf(const std::string& line) {
    // The prefix is 13 characters long: 12 for a time such as 14:05:30,123 and one for the tab.
    return HasTimePrefix(line) ? line.substr(13) : line;
}

std::string DayStamp(const SYSTEMTIME& time) {
    char text[16];
    std::snprintf(text, sizeof(text), "%04d%02d%02d", time.wYear, time.wMonth, time.wDay);
    return text;
}

std::string HourStamp(const SYSTEMTIME& time) {
    char text[8];
    std::snprintf(text, sizeof(text), "_%02d", time.wHour);
    return DayStamp(time) + text;
}

SYSTEMTIME Now() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now;
}

} // namespace logtest
