#pragma once

// Reads the log files that a process under test wrote, as a user would look at them.

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace logtest {

using namespace std::chrono_literals;

struct LogFile {
    std::string name;
    std::string bytes;              // as on disk
    std::vector<std::string> lines; // without their line ends
};

// The files of the folder whose extension is the category name, in name order.
std::vector<LogFile> ReadLogFiles(const std::filesystem::path& folder, const std::string& category);
// Every line of those files, in file order.
std::vector<std::string> ReadLines(const std::filesystem::path& folder, const std::string& category);
// Waits until some line of those files contains the text.
bool WaitForLine(const std::filesystem::path& folder, const std::string& category, const std::string& text,
                 std::chrono::milliseconds timeout = 15s);
// Waits until at least that many lines of those files contain the text.
bool WaitForLines(const std::filesystem::path& folder, const std::string& category, const std::string& text,
                  std::size_t count, std::chrono::milliseconds timeout = 15s);

// The text of a line after its time of day ("hh:mm:ss,mmm" and a tab); the line itself when it has none.
std::string TextOf(const std::string& line);
// Whether the line starts with a time of day in the log's format.
bool HasTimePrefix(const std::string& line);

// The date as file names spell it (YYYYMMDD), and the date with the hour (YYYYMMDD_HH).
std::string DayStamp(const SYSTEMTIME& time);
std::string HourStamp(const SYSTEMTIME& time);
SYSTEMTIME Now();

} // namespace logtest
