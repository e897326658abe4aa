// Time from process start to a visible main window: Vantrel with an empty catalogue and with 10,000
// shortcuts, side by side with a program that shows an empty dialog. Each program is started in a
// fresh folder, timed until its window is visible, then closed; the median of the runs is reported
// with its ratio to the empty dialog.
#include "Driver.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 15;

std::filesystem::path FreshFolder(const std::wstring& name) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const auto folder = std::filesystem::path(temp) / (L"vantrel-bench-" + name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void WriteCatalogue(const std::filesystem::path& folder, int count) {
    std::ofstream out(folder / "Vantrel.xml", std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"euc-kr\"?>\r\n<ShortCutList>\r\n";
    for (int i = 0; i < count; ++i) {
        out << "<ShortCut Path=\"C:\\Tools\\tool" << i << ".exe\" Name=\"Shortcut " << i
            << "\" Parameter=\"-n " << i << "\" HotKey=\"0|0\"/>\r\n";
    }
    out << "</ShortCutList>\r\n";
}

// Milliseconds from CreateProcess to the first visible top-level window; negative on failure.
double TimeToWindow(const std::filesystem::path& exe, const std::filesystem::path& folder) {
    std::wstring commandLine = L"\"" + exe.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const auto start = Clock::now();
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &process)) {
        return -1;
    }
    HWND found = nullptr;
    double elapsed = -1;
    while (Clock::now() - start < std::chrono::seconds(30)) {
        // Polled far more often than the driver's own waiting, so that the figure is not its interval.
        found = gui::FindTopWindow(process.dwProcessId, L"", L"");
        if (found != nullptr) {
            elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Escape ends both programs without a question.
    if (found != nullptr) {
        PostMessageW(found, WM_COMMAND, IDCANCEL, 0);
    }
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 5000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return elapsed;
}

struct Subject {
    const wchar_t* label;
    std::filesystem::path exe;
    int shortcuts;
    std::vector<double> times;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

} // namespace

int main() {
    Subject subjects[] = {
        {L"empty dialog program", EMPTY_DIALOG_EXE, -1, {}},
        {L"Vantrel, 0 shortcuts", VANTREL_EXE, 0, {}},
        {L"Vantrel, 10000 shortcuts", VANTREL_EXE, 10000, {}},
    };
    std::vector<std::filesystem::path> folders;
    for (const auto& subject : subjects) {
        folders.push_back(FreshFolder(std::to_wstring(folders.size())));
        if (subject.shortcuts > 0) {
            WriteCatalogue(folders.back(), subject.shortcuts);
        }
    }
    // Interleaved, so that a slow moment of the machine falls on every subject alike; the first
    // round warms the system's caches and is not counted.
    for (int run = 0; run <= kRuns; ++run) {
        for (std::size_t i = 0; i < std::size(subjects); ++i) {
            const double time = TimeToWindow(subjects[i].exe, folders[i]);
            if (time < 0) {
                std::printf("%ls: no window\n", subjects[i].label);
                return 1;
            }
            if (run > 0) {
                subjects[i].times.push_back(time);
            }
        }
    }
    const double baseline = Median(subjects[0].times);
    std::printf("Start to visible main window under Wine, median of %d runs\n", kRuns);
    for (const auto& subject : subjects) {
        const double median = Median(subject.times);
        std::printf("  %-26ls %8.1f ms   ratio %.2f\n", subject.label, median, median / baseline);
    }
    for (const auto& folder : folders) {
        std::filesystem::remove_all(folder);
    }
    return 0;
}
