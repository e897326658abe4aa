// Loading and saving catalogues of 1,000, 10,000 and 100,000 shortcuts, half of them with a hot key,
// beside the floor of the same file's bytes read or written in one call; the list's refresh after
// an Add, an Edit and a Remove with 10,000 shortcuts on screen, beside filling a hidden list box
// with the same texts; and, apart, what the system's hot key registrations cost. Run under Wine:
//   cmake --build --preset win --target benchmarks
//   scripts/wine-session.sh build/win wine build/win/bench/catalogue/catalogue_bench.exe
// It works in a fresh folder under the temporary folder, which it names.

#include "ShortCutCatalogue.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The main dialog's part, on a hidden window with a real list box: refreshing the list is part of
// every load.
class BenchCatalogue : public ShortCutCatalogue {
public:
    // On screen, the list is the main dialog's: its size, its styles, visible.
    explicit BenchCatalogue(bool onScreen = false)
        : window_(CreateWindowExA(0, "STATIC", "bench", WS_OVERLAPPEDWINDOW, 0, 0, 660, 260, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr)),
          list_(CreateWindowExA(0, "LISTBOX", "",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY |
                                    LBS_NOINTEGRALHEIGHT,
                                4, 30, 640, 140, window_, nullptr, GetModuleHandleA(nullptr), nullptr)) {
        if (onScreen) {
            ShowWindow(window_, SW_SHOWNOACTIVATE);
            UpdateWindow(window_);
        }
    }
    HWND List() const { return list_; }
    ~BenchCatalogue() override {
        // Only what is held: the refused ones would each log that they were not registered.
        for (auto& [name, record] : m_ShortCutMap) {
            if (record.HotKey.IsRegistered()) {
                record.HotKey.Clear();
            }
        }
        DestroyWindow(window_);
    }

protected:
    HWND ShortCutWindow() const override { return window_; }
    void ClearShortCutListBox() override { SendMessageA(list_, LB_RESETCONTENT, 0, 0); }
    void AddToShortCutListBox(const std::string& name) override {
        SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    void SetShortCutListRedraw(bool redraw) override {
        SendMessageA(list_, WM_SETREDRAW, redraw ? TRUE : FALSE, 0);
        if (redraw) {
            InvalidateRect(list_, nullptr, TRUE);
        }
    }
    void ClearShortCutInfo() override {}
    std::string ShownShortCutName() const override { return {}; }

private:
    HWND window_;
    HWND list_;
};

// Every combination of one to four modifiers with a key: as many distinct hot keys as there are.
std::vector<HotKeyValue> CombinationPool() {
    std::vector<HotKeyValue> pool;
    for (std::uint32_t vk = 0x08; vk <= 0xFE; ++vk) {
        for (std::uint32_t modifier = 1; modifier <= 15; ++modifier) {
            pool.push_back({modifier, vk});
        }
    }
    return pool;
}

// Fills the catalogue without registering anything: saving never touches the system's hot keys.
void Fill(BenchCatalogue& catalogue, int count, bool withHotKeys, const std::vector<HotKeyValue>& pool) {
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Shortcut %06d", i);
        char path[96];
        std::snprintf(path, sizeof path, "C:\\Program Files\\Tool %d\\tool & co.exe", i);
        ShortCutInfo record(nullptr, name, i % 2 == 0 ? "-n \"" + std::to_string(i) + "\"" : "", path);
        if (withHotKeys && i % 2 == 1) {
            record.HotKey.SetValue(pool[static_cast<std::size_t>(i / 2) % pool.size()]);
        }
        catalogue.m_ShortCutMap.try_emplace(record.Name, record);
    }
}

double Seconds(const std::function<void()>& work) {
    const auto begin = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

double Best(int runs, const std::function<double()>& run) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        best = std::min(best, run());
    }
    return best;
}

std::string ReadAll(const char* name) {
    std::string bytes(static_cast<std::size_t>(fs::file_size(name)), '\0');
    std::FILE* in = std::fopen(name, "rb");
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    bytes.resize(read);
    return bytes;
}

void WriteAll(const char* name, const std::string& bytes) {
    std::FILE* out = std::fopen(name, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

struct Row {
    int count;
    double saveNs;
    double writeFloorNs;
    double loadNs;
    double loadWithoutHotKeysNs;
    double readFloorNs;
    double listNs;
    int registered;
};

// A step that failed would leave nothing to time or to compare.
void OrExit(bool done, const char* step) {
    if (!done) {
        std::fprintf(stderr, "catalogue_bench: %s failed\n", step);
        std::exit(1);
    }
}

Row Measure(int count, const std::vector<HotKeyValue>& pool) {
    const int runs = count >= 100000 ? 2 : 5;
    Row row{count, 0, 0, 0, 0, 0, 0, 0};
    const double perShortcut = 1e9 / count;

    BenchCatalogue plain;
    Fill(plain, count, false, pool);
    OrExit(plain.SaveShortCutList(), "a save");
    const std::string plainFile = ReadAll("Vantrel.xml");

    BenchCatalogue keyed;
    Fill(keyed, count, true, pool);
    row.saveNs = Best(runs, [&] { return Seconds([&] { OrExit(keyed.SaveShortCutList(), "a save"); }); }) *
                 perShortcut;
    const std::string keyedFile = ReadAll("Vantrel.xml");
    row.writeFloorNs =
        Best(runs, [&] { return Seconds([&] { WriteAll("floor.xml", keyedFile); }); }) * perShortcut;
    row.readFloorNs = Best(runs, [&] { return Seconds([&] { ReadAll("Vantrel.xml"); }); }) * perShortcut;

    row.loadNs = Best(runs,
                      [&] {
                          BenchCatalogue loaded;
                          const double spent = Seconds([&] { OrExit(loaded.LoadShortCutList(), "a load"); });
                          row.registered = static_cast<int>(std::count_if(
                              loaded.m_ShortCutMap.begin(), loaded.m_ShortCutMap.end(),
                              [](const auto& entry) { return entry.second.HotKey.IsRegistered(); }));
                          return spent;
                      }) *
                 perShortcut;

    WriteAll("Vantrel.xml", plainFile);
    row.loadWithoutHotKeysNs = Best(runs,
                                    [&] {
                                        BenchCatalogue loaded;
                                        return Seconds([&] { OrExit(loaded.LoadShortCutList(), "a load"); });
                                    }) *
                               perShortcut;
    // The list box's share of a load: filling it once more from the same catalogue.
    BenchCatalogue listed;
    OrExit(listed.LoadShortCutList(), "a load");
    row.listNs = Best(runs, [&] { return Seconds([&] { listed.RefreshShortCutList(); }); }) * perShortcut;
    return row;
}

// Lets the window paint what the last change left, as the dialog's message loop would.
void Pump(HWND window) {
    UpdateWindow(window);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
}

struct Spread {
    double min;
    double median;
    double max;
};

Spread RatioSpread(const std::vector<double>& subject, const std::vector<double>& baseline) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < subject.size(); ++i) {
        ratios.push_back(subject[i] / baseline[i]);
    }
    std::sort(ratios.begin(), ratios.end());
    return {ratios.front(), ratios[ratios.size() / 2], ratios.back()};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Add, Edit (a rename) and Remove on a catalogue of 10,000 on screen, each with the refresh that
// follows it and the repaint, beside filling a hidden list box with the same 10,000 texts; in
// turns, over several rounds.
void MeasureRefreshOnScreen(const std::vector<HotKeyValue>& pool) {
    constexpr int kCount = 10000;
    constexpr int kRounds = 15;
    BenchCatalogue shown(true);
    Fill(shown, kCount, true, pool);
    shown.RefreshShortCutList();
    Pump(shown.List());
    BenchCatalogue hidden;
    std::vector<std::string> texts;
    for (const auto& [key, record] : shown.m_ShortCutMap) {
        texts.push_back(record.Name);
    }
    const auto fillHidden = [&] {
        SendMessageA(hidden.List(), LB_RESETCONTENT, 0, 0);
        for (const std::string& text : texts) {
            SendMessageA(hidden.List(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
    };
    std::vector<double> add;
    std::vector<double> edit;
    std::vector<double> remove;
    std::vector<double> floor;
    for (int round = 0; round <= kRounds; ++round) {
        const double fill = Seconds(fillHidden);
        const double added = Seconds([&] {
            ShortCutInfo record(nullptr, "Shortcut 005000 added", "", "C:\\added.exe");
            shown.InsertShortCut(record);
            shown.RefreshShortCutList();
            Pump(shown.List());
        });
        const double edited = Seconds([&] {
            shown.FindShortCut("Shortcut 005000 added")->Name = "Shortcut 005000 edited";
            OrExit(shown.ReKeyShortCut("Shortcut 005000 added"), "a rename");
            shown.RefreshShortCutList();
            Pump(shown.List());
        });
        const double removed = Seconds([&] {
            OrExit(shown.RemoveShortCut("Shortcut 005000 edited"), "a removal");
            shown.RefreshShortCutList();
            Pump(shown.List());
        });
        if (round > 0) {
            floor.push_back(fill);
            add.push_back(added);
            edit.push_back(edited);
            remove.push_back(removed);
        }
    }
    std::printf("\nRefresh of %d shortcuts on screen after each change, %d rounds: own median, ratio to\n"
                "filling a hidden list box with the same texts min / median / max\n",
                kCount, kRounds);
    const struct {
        const char* label;
        const std::vector<double>& times;
    } rows[] = {{"Add", add}, {"Edit (rename)", edit}, {"Remove", remove}};
    for (const auto& row : rows) {
        const Spread ratio = RatioSpread(row.times, floor);
        std::printf("  %-14s %8.2f ms   ratio %.2f / %.2f / %.2f\n", row.label, Median(row.times) * 1e3,
                    ratio.min, ratio.median, ratio.max);
    }
    std::printf("  (hidden list box filled in %.2f ms)\n", Median(floor) * 1e3);
}

struct RegistrationCost {
    double acceptedNs;
    double refusedNs;
    double releasedNs;
};

// Each combination of the pool registered, registered again under another id (refused by the
// system) and released, straight through the system's calls.
RegistrationCost MeasureRegistrations(const std::vector<HotKeyValue>& pool) {
    const HWND window = CreateWindowExA(0, "STATIC", "bench", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                        nullptr, GetModuleHandleA(nullptr), nullptr);
    const double perCall = 1e9 / static_cast<double>(pool.size());
    RegistrationCost cost{};
    cost.acceptedNs =
        Seconds([&] {
            for (std::size_t i = 0; i < pool.size(); ++i) {
                RegisterHotKey(window, static_cast<int>(i + 1), pool[i].modifier | MOD_NOREPEAT, pool[i].vk);
            }
        }) *
        perCall;
    cost.refusedNs = Seconds([&] {
                         for (std::size_t i = 0; i < pool.size(); ++i) {
                             RegisterHotKey(window, static_cast<int>(i + 100000),
                                            pool[i].modifier | MOD_NOREPEAT, pool[i].vk);
                         }
                     }) *
                     perCall;
    cost.releasedNs = Seconds([&] {
                          for (std::size_t i = 0; i < pool.size(); ++i) {
                              UnregisterHotKey(window, static_cast<int>(i + 1));
                          }
                      }) *
                      perCall;
    DestroyWindow(window);
    return cost;
}

} // namespace

int main() {
    const fs::path folder =
        fs::temp_directory_path() / ("vantrel_catalogue_bench_" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(folder / "Log");
    fs::current_path(folder);
    std::printf("Working in %s\n", folder.string().c_str());

    const std::vector<HotKeyValue> pool = CombinationPool();
    MeasureRefreshOnScreen(pool);
    const RegistrationCost registration = MeasureRegistrations(pool);

    std::vector<Row> rows;
    for (const int count : {1000, 10000, 100000}) {
        rows.push_back(Measure(count, pool));
    }

    std::printf("\nPer shortcut, best of several runs (ns); half the shortcuts carry a hot key, taken from\n"
                "the %zu distinct combinations there are (beyond them entries share a registration).\n\n",
                pool.size());
    std::printf("%9s %11s %9s %7s | %11s %9s %7s %11s %10s %10s\n", "shortcuts", "save", "floor", "ratio",
                "load", "floor", "ratio", "no hot keys", "list share", "registered");
    for (const Row& row : rows) {
        std::printf("%9d %11.0f %9.0f %6.1fx | %11.0f %9.0f %6.1fx %11.0f %10.0f %10d\n", row.count,
                    row.saveNs, row.writeFloorNs, row.saveNs / row.writeFloorNs, row.loadNs, row.readFloorNs,
                    row.loadNs / row.readFloorNs, row.loadWithoutHotKeysNs, row.listNs, row.registered);
    }
    std::printf("\nGrowth of the cost per shortcut (1.0 = linear):\n");
    for (std::size_t i = 1; i < rows.size(); ++i) {
        std::printf("  %d vs %d: save %.2f, load %.2f, load without hot keys %.2f\n", rows[i].count,
                    rows[0].count, rows[i].saveNs / rows[0].saveNs, rows[i].loadNs / rows[0].loadNs,
                    rows[i].loadWithoutHotKeysNs / rows[0].loadWithoutHotKeysNs);
    }
    std::printf(
        "\nHot key registrations, per call over %zu combinations (ns): RegisterHotKey accepted %.0f,\n"
        "refused %.0f, UnregisterHotKey %.0f\n",
        pool.size(), registration.acceptedNs, registration.refusedNs, registration.releasedNs);
    return 0;
}
