// What a user with a long list meets, beside programs that do only the same system work, in one
// run with the contenders taking turns:
// - start to the visible main window: an empty dialog program; Vantrel with 0 shortcuts and with
//   10,000, every second one with a hot key, the combinations repeating as in a real list (there
//   are more hot keys than the 3,705 combinations of modifiers and keys) and names that need
//   escaping in the file;
// - start until every hot key is registered and the program first waits for input, beside a bare
//   program (the empty dialog) that makes the same distinct registrations once its window has
//   painted, as Vantrel does, and beside the same program registering before its window shows;
// - a pressed hot key until the launched program runs, beside the bare program opening the same
//   program through the shell on WM_HOTKEY;
// - resident memory once the window shows, beside the empty dialog program.
// Run under Wine:
//   cmake --build --preset win --target benchmarks
//   scripts/wine-session.sh build/win wine build/win/bench/app/startup_bench.exe
#include "Conversion.h"
#include "Driver.h"
#include "RecordingWindow.h"

#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kShortcuts = 10000;

struct Combination {
    unsigned modifier;
    unsigned vk;
    bool operator==(const Combination&) const = default;
};

// Pressed to launch: one entry of the list holds it, as in the bare program.
constexpr Combination kLaunch{MOD_CONTROL | MOD_SHIFT, VK_F11};
// The last combination either program asks for: found taken when the program first waits for
// input, it shows that every registration was made by then.
constexpr Combination kProbe{MOD_ALT | MOD_SHIFT | MOD_WIN, VK_F12};

// The launch combination in one input call, timed from there: the system sees Ctrl and Shift down
// when F11 arrives, wherever the keyboard focus is, and the figure holds no input pacing of a
// driver, only what the hot key sets off.
void PressLaunchCombination() {
    static_assert(kLaunch.modifier == (MOD_CONTROL | MOD_SHIFT));
    constexpr WORD keys[] = {VK_CONTROL, VK_SHIFT, static_cast<WORD>(kLaunch.vk)};
    INPUT inputs[2 * std::size(keys)]{};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        INPUT& down = inputs[i];
        INPUT& up = inputs[std::size(inputs) - 1 - i];
        down.type = up.type = INPUT_KEYBOARD;
        down.ki.wVk = up.ki.wVk = keys[i];
        up.ki.dwFlags = KEYEVENTF_KEYUP;
    }
    SendInput(static_cast<UINT>(std::size(inputs)), inputs, sizeof(INPUT));
}

double Milliseconds(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Every modifier set with every key but the two above, in the order a list of shortcuts named in
// sequence meets them.
std::vector<Combination> CombinationPool() {
    std::vector<Combination> pool;
    for (unsigned vk = 0x08; vk <= 0xFE; ++vk) {
        for (unsigned modifier = 1; modifier <= 15; ++modifier) {
            const Combination combination{modifier, vk};
            if (combination != kLaunch && combination != kProbe) {
                pool.push_back(combination);
            }
        }
    }
    return pool;
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Element(const std::string& name, const std::string& path, const std::string& parameter,
                    const Combination& hotKey) {
    return "<ShortCut Path=\"" + Escaped(path) + "\" Name=\"" + Escaped(name) + "\" Parameter=\"" +
           Escaped(parameter) + "\" HotKey=\"" + std::to_string(hotKey.modifier) + "|" +
           std::to_string(hotKey.vk) + "\"/>\r\n";
}

// The list file (shortcuts > 0) and, for the bare program, the distinct combinations in the order
// Vantrel registers them (key order, the first entry of each combination) and what it opens.
void PrepareFolder(const fs::path& folder, int shortcuts, const fs::path& target) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string program = Text::WideToAnsi(target.wstring());
    const std::string targetFolder = Text::WideToAnsi(target.parent_path().wstring());
    std::ofstream(folder / "launch.txt") << program << "\n-launched\n" << targetFolder << "\n";
    if (shortcuts < 0) {
        return;
    }
    const std::vector<Combination> pool = CombinationPool();
    std::ofstream list(folder / "Vantrel.xml", std::ios::binary);
    std::ofstream combinations(folder / "combinations.txt");
    list << "<?xml version=\"1.0\" encoding=\"euc-kr\"?>\r\n<ShortCutList>\r\n";
    std::vector<Combination> registered;
    for (int i = 0; i < shortcuts; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Tool %05d <%s> & \"co\"", i, i % 3 == 0 ? "dev" : "doc");
        char path[96];
        std::snprintf(path, sizeof path, "C:\\Program Files\\Tool %d\\tool & co.exe", i);
        Combination hotKey{0, 0};
        if (i % 2 == 1) {
            hotKey = pool[static_cast<std::size_t>(i / 2) % pool.size()];
            if (std::find(registered.begin(), registered.end(), hotKey) == registered.end()) {
                registered.push_back(hotKey);
            }
        }
        list << Element(name, path, i % 2 == 0 ? "-n \"" + std::to_string(i) + "\"" : "", hotKey);
    }
    if (shortcuts > 0) {
        // After every "Tool" in key order.
        list << Element("~launch", program, "-launched", kLaunch);
        list << Element("~probe", "C:\\probe.exe", "", kProbe);
        registered.push_back(kLaunch);
        registered.push_back(kProbe);
    }
    list << "</ShortCutList>\r\n";
    for (const Combination& combination : registered) {
        combinations << combination.modifier << " " << combination.vk << "\n";
    }
}

// Whether another program holds the combination; the benchmark does not keep it.
bool TakenElsewhere(HWND window, const Combination& combination) {
    if (RegisterHotKey(window, 1, combination.modifier, combination.vk)) {
        UnregisterHotKey(window, 1);
        return false;
    }
    return GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED;
}

struct Run {
    double visibleMs = -1;
    double registeredMs = -1;
    double launchMs = -1;
    double residentMb = -1;
    bool lastHeld = false;
};

// One start of the program in its folder: each figure that applies to it, then it is closed. A
// program with hot keys (keyed) is timed until it first waits for input.
Run Measure(const fs::path& exe, const std::wstring& arguments, bool keyed, const fs::path& folder,
            HANDLE launched, HWND elsewhere) {
    fs::remove_all(folder / "Log");
    std::wstring commandLine = L"\"" + exe.wstring() + L"\"" + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    Run run;
    const auto start = Clock::now();
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &process)) {
        return run;
    }
    HWND window = nullptr;
    while (window == nullptr && Milliseconds(start) < 30000) {
        // Polled far more often than the driver's own waiting, so that the figure is not its interval.
        window = gui::FindTopWindow(process.dwProcessId, L"", L"");
        if (window == nullptr) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    if (window != nullptr) {
        run.visibleMs = Milliseconds(start);
    }
    // Both programs register everything before they first wait for input; the system tells that
    // moment to a waiting process without being asked again and again.
    if (window != nullptr && keyed && WaitForInputIdle(process.hProcess, 30000) == 0) {
        run.registeredMs = Milliseconds(start);
        run.lastHeld = TakenElsewhere(elsewhere, kProbe);
    }
    if (window != nullptr) {
        // Settled: what the process holds while the user looks at it.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof counters;
        if (GetProcessMemoryInfo(process.hProcess, &counters, sizeof counters)) {
            run.residentMb = static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
        }
    }
    if (run.registeredMs > 0) {
        gui::Activate(elsewhere);
        ResetEvent(launched);
        const auto pressed = Clock::now();
        PressLaunchCombination();
        if (WaitForSingleObject(launched, 10000) == WAIT_OBJECT_0) {
            run.launchMs = Milliseconds(pressed);
        }
    }
    // Escape ends each program without a question.
    if (window != nullptr) {
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    }
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 5000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}

struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    if (values.empty()) {
        return {-1, -1, -1};
    }
    return {values.front(), values[values.size() / 2], values.back()};
}

// The ratio of each round's figure to the baseline's of the same round.
Spread Ratios(const std::vector<double>& subject, const std::vector<double>& baseline) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < std::min(subject.size(), baseline.size()); ++i) {
        ratios.push_back(subject[i] / baseline[i]);
    }
    return SpreadOf(ratios);
}

// What each round's figure adds to the baseline's of the same round.
Spread Differences(const std::vector<double>& subject, const std::vector<double>& baseline) {
    std::vector<double> differences;
    for (std::size_t i = 0; i < std::min(subject.size(), baseline.size()); ++i) {
        differences.push_back(subject[i] - baseline[i]);
    }
    return SpreadOf(differences);
}

void PrintRow(const char* label, const std::vector<double>& subject, const std::vector<double>& baseline,
              const char* unit) {
    const Spread own = SpreadOf(subject);
    const Spread ratio = Ratios(subject, baseline);
    std::printf("  %-44s %8.1f %-2s  ratio %.2f / %.2f / %.2f\n", label, own.median, unit, ratio.min,
                ratio.median, ratio.max);
}

struct Subject {
    fs::path exe;
    std::wstring arguments;
    int shortcuts;
    std::vector<Run> runs;
    std::vector<double> Figure(double Run::*field) const {
        std::vector<double> values;
        for (const Run& run : runs) {
            values.push_back(run.*field);
        }
        return values;
    }
};

} // namespace

int main(int argc, char** argv) {
    // Rounds counted (default 7); one more warms up.
    const int kRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const fs::path base =
        fs::temp_directory_path() / ("vantrel-startup-bench-" + std::to_string(GetCurrentProcessId()));
    Subject subjects[] = {
        {EMPTY_DIALOG_EXE, L"", -1, {}},
        {VANTREL_EXE, L"", 0, {}},
        {VANTREL_EXE, L"", kShortcuts, {}},
        {BARE_HOTKEYS_EXE, L"", kShortcuts, {}},
        {BARE_HOTKEYS_EXE, L" --on-initialisation", kShortcuts, {}},
    };
    const fs::path target = base / "Target" / "launched.exe";
    fs::create_directories(target.parent_path());
    fs::remove(target);
    fs::copy_file(LAUNCH_SIGNAL_EXE, target);
    std::vector<fs::path> folders;
    for (const Subject& subject : subjects) {
        folders.push_back(base / std::to_string(folders.size()));
        PrepareFolder(folders.back(), subject.shortcuts, target);
    }
    // The bare program's folders hold the same combinations as the list they stand beside.
    fs::remove(folders[3] / "Vantrel.xml");
    fs::remove(folders[4] / "Vantrel.xml");

    HANDLE launched = CreateEventW(nullptr, FALSE, FALSE, L"VantrelBenchLaunched");
    gui::RecordingWindow elsewhere({});
    if (TakenElsewhere(elsewhere.Handle(), kProbe) || TakenElsewhere(elsewhere.Handle(), kLaunch)) {
        std::printf("a combination the programs register is held by another program\n");
        return 1;
    }
    // The contenders take turns, so that a slow moment of the machine falls on each alike; the
    // first round warms the system's caches and is not counted.
    for (int round = 0; round <= kRounds; ++round) {
        for (std::size_t i = 0; i < std::size(subjects); ++i) {
            const bool keyed = subjects[i].shortcuts > 0;
            const Run run = Measure(subjects[i].exe, subjects[i].arguments, keyed, folders[i], launched,
                                    elsewhere.Handle());
            if (run.visibleMs < 0 || run.residentMb < 0 ||
                (keyed && (run.registeredMs < 0 || run.launchMs < 0))) {
                std::printf("subject %zu: a figure is missing (window %.1f, registered %.1f, launch %.1f)\n",
                            i, run.visibleMs, run.registeredMs, run.launchMs);
                return 1;
            }
            if (keyed && !run.lastHeld) {
                std::printf("subject %zu: waited for input before it held its last combination\n", i);
                return 1;
            }
            std::fprintf(
                stderr, "round %d subject %zu: window %.1f ms, registered %.1f ms, launch %.1f ms, %.1f MB\n",
                round, i, run.visibleMs, run.registeredMs, run.launchMs, run.residentMb);
            if (round > 0) {
                subjects[i].runs.push_back(run);
            }
        }
    }
    CloseHandle(launched);

    const auto& empty = subjects[0];
    const auto& none = subjects[1];
    const auto& full = subjects[2];
    const auto& bare = subjects[3];
    const auto& bareBeforeShowing = subjects[4];
    std::printf("Under Wine, %d rounds; own median, then ratio to the baseline min / median / max\n\n",
                kRounds);
    std::printf("Start to the visible main window (baseline: empty dialog program)\n");
    PrintRow("Vantrel, 0 shortcuts", none.Figure(&Run::visibleMs), empty.Figure(&Run::visibleMs), "ms");
    PrintRow("Vantrel, 10,000 shortcuts, half with hot keys", full.Figure(&Run::visibleMs),
             empty.Figure(&Run::visibleMs), "ms");
    std::printf("  (empty dialog program %.1f ms)\n\n", SpreadOf(empty.Figure(&Run::visibleMs)).median);
    std::printf("Start until every hot key is registered and the program waits for input (baseline: %s)\n",
                "bare program, the same distinct registrations once its window has painted");
    PrintRow("Vantrel, 10,000 shortcuts", full.Figure(&Run::registeredMs), bare.Figure(&Run::registeredMs),
             "ms");
    PrintRow("  beside the bare program registering before it shows", full.Figure(&Run::registeredMs),
             bareBeforeShowing.Figure(&Run::registeredMs), "ms");
    std::printf("  (bare program %.1f ms; registering before it shows %.1f ms)\n\n",
                SpreadOf(bare.Figure(&Run::registeredMs)).median,
                SpreadOf(bareBeforeShowing.Figure(&Run::registeredMs)).median);
    std::printf("Hot key pressed until the launched program runs (baseline: bare program)\n");
    PrintRow("Vantrel, 10,000 shortcuts", full.Figure(&Run::launchMs), bare.Figure(&Run::launchMs), "ms");
    std::printf("  (bare program %.1f ms)\n\n", SpreadOf(bare.Figure(&Run::launchMs)).median);
    std::printf("Resident memory once the window shows (baseline: empty dialog program)\n");
    PrintRow("Vantrel, 0 shortcuts", none.Figure(&Run::residentMb), empty.Figure(&Run::residentMb), "MB");
    PrintRow("Vantrel, 10,000 shortcuts", full.Figure(&Run::residentMb), empty.Figure(&Run::residentMb),
             "MB");
    const Spread added = Differences(full.Figure(&Run::residentMb), none.Figure(&Run::residentMb));
    std::printf("  (empty dialog program %.1f MB; 10,000 shortcuts add %.2f / %.2f / %.2f MB to 0, MB = 2^20 "
                "bytes)\n",
                SpreadOf(empty.Figure(&Run::residentMb)).median, added.min, added.median, added.max);
    std::error_code error;
    fs::remove_all(base, error);
    return 0;
}
