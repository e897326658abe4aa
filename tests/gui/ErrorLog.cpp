/*
 * Reads the records added to a program's error log of the day since the object was made: the
 * constructor notes the file's size, and each query reopens the file and reads on from there.
 */
#include "ErrorLog.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace gui {

namespace {

std::filesystem::path TodaysFile(const std::filesystem::path& folder, const std::wstring& programTitle) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t date[16];
    swprintf(date, 16, L"_%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
    return folder / L"Log" / (programTitle + date + L".error");
}

} // namespace

// The path, date included, is fixed here: queries made after midnight still read this day's file.
ErrorLog::ErrorLog(const std::filesystem::path& workingFolder, const std::wstring& programTitle)
    : file_(TodaysFile(workingFolder, programTitle)) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file_, error);
    // A file that does not exist yet gives an error and so a start of 0: whatever is written to it
    // later counts as new.
    start_ = error ? 0 : size;
}

std::vector<std::string> ErrorLog::Records() const {
    std::ifstream in(file_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(start_));
    std::vector<std::string> records;
    std::string line;
    // A line is "hh:mm:ss,mmm<TAB>text" and ends in CR LF; a line still being written has no LF yet.
    while (std::getline(in, line) && !in.eof()) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const auto tab = line.find('\t');
        records.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
    }
    return records;
}

std::size_t ErrorLog::Count(const std::string& text) const {
    const auto records = Records();
    // A record counts only when its whole text after the tab equals the given one.
    return static_cast<std::size_t>(std::count(records.begin(), records.end(), text));
}

bool ErrorLog::WaitForRecord(const std::string& text, Timeout timeout) const {
    return WaitUntil([&] { return Count(text) > 0; }, timeout);
}

} // namespace gui
