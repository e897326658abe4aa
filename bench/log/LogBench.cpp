// What a caller pays to write one log record, from one thread and from eight, side by side with
// appending the line to its file in the caller (the naive way) and with spdlog's asynchronous
// logger; then where the caller's time goes. Run under Wine:
//   cmake --build --preset win --target benchmarks
//   scripts/wine-session.sh build/win wine build/win/bench/log/log_bench.exe
// It works in a fresh folder under the temporary folder, which it names; the log's writer drains the
// queued lines there when the program ends.

#include "orvo/LocalTime.h"
#include "orvo/Log.h"
#include "orvo/LogManager.h"

#ifdef VANTREL_BENCH_SPDLOG
#include <spdlog/async.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#endif

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Nanoseconds per call as the calling threads see it: every thread's own time over its own calls.
double OneRun(int threads, int callsPerThread, const std::function<void(int, int)>& call) {
    std::vector<double> spent(static_cast<std::size_t>(threads));
    std::latch start(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            start.arrive_and_wait();
            const auto begin = Clock::now();
            for (int i = 0; i < callsPerThread; ++i) {
                call(t, i);
            }
            spent[static_cast<std::size_t>(t)] =
                std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    double total = 0;
    for (double ns : spent) {
        total += ns;
    }
    return total / (static_cast<double>(threads) * callsPerThread);
}

double Median(std::vector<double> runs) {
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

struct Spread {
    double min;
    double median;
    double max;
};

Spread SpreadOf(const std::vector<double>& values) {
    return {*std::min_element(values.begin(), values.end()), Median(values),
            *std::max_element(values.begin(), values.end())};
}

// The median of three runs: threads that share one heap and one queue vary from run to run.
double PerCall(int threads, int callsPerThread, const std::function<void(int, int)>& call) {
    std::vector<double> runs;
    for (int run = 0; run < 3; ++run) {
        runs.push_back(OneRun(threads, callsPerThread, call));
    }
    return Median(runs);
}

void VantrelRecord(int thread, int i) {
    Orvo::LogError record;
    record.Print("%s bench thread [%d] record [%d]", "Bench::Record", thread, i);
}

// Open, append and close in the caller, with the same line as the log writes.
void NaiveRecord(int thread, int i) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILE* file = nullptr;
    if (fopen_s(&file, "naive.log", "at") != 0 || file == nullptr) {
        return;
    }
    std::fprintf(file, "%02d:%02d:%02d,%03d\t%s bench thread [%d] record [%d]\n", now.wHour, now.wMinute,
                 now.wSecond, now.wMilliseconds, "Bench::Record", thread, i);
    std::fflush(file);
    std::fclose(file);
}

// A record whose hand-over does nothing: construction and formatting alone.
class Unsent : public Orvo::VariantArgumentString {
protected:
    void Write() override {}
};

void LocalTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
}

void RecordTime() {
    volatile FILETIME now = Orvo::RecordTime();
    (void)now;
}

void HandOver() {
    Orvo::LogManager* manager = Orvo::LogManager::Instance();
    if (manager->WriteFlag(3)) {
        manager->WriteFile("ERROR", 3, "Bench::Record bench thread [0] record [12345]");
    }
}

struct Row {
    const char* what;
    double oneThread;
    double eightThreads;
};

void PrintRows(const char* title, const std::vector<Row>& rows) {
    std::printf("\n%s\n%-58s %14s %14s\n", title, "", "1 thread", "8 threads");
    for (const Row& row : rows) {
        std::printf("%-58s %11.0f ns", row.what, row.oneThread);
        if (row.eightThreads > 0) {
            std::printf(" %11.0f ns", row.eightThreads);
        }
        std::printf("\n");
    }
}

} // namespace

int main() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "log_bench_" + std::to_string(GetCurrentProcessId()) +
                               "_" + std::to_string(GetTickCount64());
    CreateDirectoryA(folder.c_str(), nullptr);
    SetCurrentDirectoryA(folder.c_str());
    std::printf("working in %s\n", folder.c_str());

    // The first record builds the manager, its directory and its thread: not part of a record's cost.
    VantrelRecord(0, -1);

    // Bursts that fit spdlog's default queue (8192 records) and bursts that overflow it, where its
    // callers wait for its worker.
    constexpr int kRecords = 5000;       // from one thread
    constexpr int kRecordsEach = 1000;   // from each of eight threads
    constexpr int kLongBurst = 12000;    // from one thread
    constexpr int kLongBurstEach = 2000; // from each of eight threads
    constexpr int kNaiveRecords = 1000;  // the naive way is slow enough to need fewer
    constexpr int kNaiveEach = 200;

    struct Contender {
        const char* what;
        std::function<void(int, int)> call;
        int records;
        int recordsEach;
    };
    std::vector<Contender> contenders{
        {"Vantrel: LogError + Print (hand-over included)", VantrelRecord, kRecords, kRecordsEach},
        {"naive: open, append, flush, close in the caller", NaiveRecord, kNaiveRecords, kNaiveEach},
    };
#ifdef VANTREL_BENCH_SPDLOG
    auto spdlogger = spdlog::create_async<spdlog::sinks::basic_file_sink_mt>("bench", "spdlog.log");
    spdlogger->set_pattern("%H:%M:%S,%e\t%v");
    const auto spdlogRecord = [&](int thread, int i) {
        spdlogger->error("{} bench thread [{}] record [{}]", "Bench::Record", thread, i);
    };
    contenders.push_back(
        {"spdlog: async logger, file sink, default queue", spdlogRecord, kRecords, kRecordsEach});
    contenders.push_back(
        {"Vantrel, bursts longer than spdlog's queue", VantrelRecord, kLongBurst, kLongBurstEach});
    contenders.push_back({"spdlog, bursts longer than its queue", spdlogRecord, kLongBurst, kLongBurstEach});
#endif
    // The contenders take turns, round after round, so that the load of the machine falls on all alike.
    // A ratio compares the two contenders of one round; the figures are the spread over the rounds.
    // One round first that is not counted: the first records of each contender touch its memory for
    // the first time (spdlog fills its queue when it is made, the ring's pages are taken at first use).
    constexpr int kRounds = 7;
    std::vector<std::vector<double>> one(contenders.size()), eight(contenders.size());
    for (const Contender& contender : contenders) {
        OneRun(1, contender.records, contender.call);
        OneRun(8, contender.recordsEach, contender.call);
    }
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t c = 0; c < contenders.size(); ++c) {
            one[c].push_back(OneRun(1, contenders[c].records, contenders[c].call));
            eight[c].push_back(OneRun(8, contenders[c].recordsEach, contenders[c].call));
        }
    }
    std::printf("\nCaller's cost per record, ns, min / median / max over %d rounds\n", kRounds);
    std::printf("%-50s %26s %26s\n", "", "1 thread", "8 threads");
    for (std::size_t c = 0; c < contenders.size(); ++c) {
        const Spread a = SpreadOf(one[c]);
        const Spread b = SpreadOf(eight[c]);
        std::printf("%-50s %8.0f %8.0f %8.0f %8.0f %8.0f %8.0f\n", contenders[c].what, a.min, a.median, a.max,
                    b.min, b.median, b.max);
    }

    const auto ratio = [&](const char* what, std::size_t other, std::size_t ours, const char* goal) {
        std::vector<double> a, b;
        for (int round = 0; round < kRounds; ++round) {
            a.push_back(one[other][round] / one[ours][round]);
            b.push_back(eight[other][round] / eight[ours][round]);
        }
        const Spread x = SpreadOf(a);
        const Spread y = SpreadOf(b);
        std::printf("  %-34s 1 thread %7.2f %7.2f %7.2f   8 threads %7.2f %7.2f %7.2f   (%s)\n", what, x.min,
                    x.median, x.max, y.min, y.median, y.max, goal);
    };
    std::printf("\nRatios, min / median / max over the rounds: the other's cost per record over Vantrel's\n");
    ratio("naive / Vantrel", 1, 0, "goal: at least 20");
#ifdef VANTREL_BENCH_SPDLOG
    ratio("spdlog / Vantrel", 2, 0, "goals: at least 1; aim 2 at 8 threads");
    ratio("spdlog / Vantrel, longer bursts", 4, 3, "the same goals");
#else
    std::printf("  spdlog: its headers were not found for this build\n");
#endif

    // Where a record's time goes, one piece at a time.
    const Row pieces[] = {
        {"construct and destroy a record", PerCall(1, kRecords, [](int, int) { Unsent record; }),
         PerCall(8, kRecordsEach, [](int, int) { Unsent record; })},
        {"construct and Print, no hand-over (one pass)",
         PerCall(1, kRecords,
                 [](int t, int i) {
                     Unsent record;
                     record.Print("%s bench thread [%d] record [%d]", "Bench::Record", t, i);
                 }),
         PerCall(8, kRecordsEach,
                 [](int t, int i) {
                     Unsent record;
                     record.Print("%s bench thread [%d] record [%d]", "Bench::Record", t, i);
                 })},
        {"admission (the exit's count of records on their way)",
         PerCall(1, kRecords, [](int, int) { const Orvo::LogManager::Admission admission; }),
         PerCall(8, kRecordsEach, [](int, int) { const Orvo::LogManager::Admission admission; })},
        {"hand-over alone (WriteFlag, WriteFile: stamp, slot, copy)",
         PerCall(1, kRecords, [](int, int) { HandOver(); }),
         PerCall(8, kRecordsEach, [](int, int) { HandOver(); })},
        {"  of which: the UTC stamp", PerCall(1, kRecords, [](int, int) { RecordTime(); }),
         PerCall(8, kRecordsEach, [](int, int) { RecordTime(); })},
        {"  for comparison: GetLocalTime, no longer on the way",
         PerCall(1, kRecords, [](int, int) { LocalTime(); }),
         PerCall(8, kRecordsEach, [](int, int) { LocalTime(); })},
    };
    PrintRows("Where a record's time goes (medians of three runs)",
              std::vector<Row>(std::begin(pieces), std::end(pieces)));
#ifdef VANTREL_BENCH_SPDLOG
    spdlog::shutdown();
#endif
    std::printf("\nThe writer now drains the queued lines into %s\\Log.\n", folder.c_str());
    std::fflush(stdout);
    return 0;
}
