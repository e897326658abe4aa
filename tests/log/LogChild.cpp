// A process of its own for the facts that belong to a whole process: what exists before its first
// record, what is written when it exits, and where its relative log directory lies. It runs one
// scenario, named by its first argument, in its current directory; its exit code is 0 when every
// check it made itself held, else the number of the failed check.

#include "orvo/Directory.h"
#include "orvo/LineRing.h"
#include "orvo/LocalTime.h"
#include "orvo/Log.h"
#include "orvo/LogManager.h"
#include "orvo/LogWriter.h"
#include "orvo/ScopedOwners.h"

#include <windows.h>

#include <tlhelp32.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A failed check ends the process normally, so that what was queued is still written.
void Check(bool condition, int check) {
    if (!condition) {
        std::exit(check);
    }
}

void Record(unsigned level, const char* tag, const std::string& text) {
    Orvo::LogInterface record(level, tag);
    record.Print("%s", text.c_str());
}

int ThreadsOfThisProcess() {
    const Orvo::ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    int count = 0;
    for (BOOL more = Thread32First(snapshot.Get(), &entry); more;
         more = Thread32Next(snapshot.Get(), &entry)) {
        count += entry.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    }
    return count;
}

bool IsDirectory(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Waits until a file of the folder holds the text (the writer works on its own thread).
bool WaitForText(const std::string& folder, const std::string& text) {
    const auto end = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < end) {
        WIN32_FIND_DATAA entry;
        const Orvo::ScopedFind search(FindFirstFileA((folder + "\\*").c_str(), &entry));
        for (BOOL more = search ? TRUE : FALSE; more; more = FindNextFileA(search.Get(), &entry)) {
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                continue;
            }
            FILE* file = std::fopen((folder + "\\" + entry.cFileName).c_str(), "rb");
            std::string bytes;
            char chunk[4096];
            for (size_t got; file != nullptr && (got = std::fread(chunk, 1, sizeof(chunk), file)) > 0;) {
                bytes.append(chunk, got);
            }
            if (file != nullptr) {
                std::fclose(file);
            }
            if (bytes.find(text) != std::string::npos) {
                return true;
            }
        }
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

SYSTEMTIME At(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD milliseconds) {
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    time.wMilliseconds = milliseconds;
    return time;
}

void Push(int flags, unsigned level, const char* text, const SYSTEMTIME& time) {
    auto* data = new Orvo::LOG_DATA{flags, level, "TEST", text, time};
    if (!Orvo::LogWriter::Instance()->Push(data)) {
        delete data;
        Check(false, 90);
    }
}

// The kinds of record, the special texts and the categories, each as a program writes them.
void Records() {
    Orvo::LogError error;
    error.Print("%s same text [%d]", "Child::Records", 1);
    Orvo::LogInfo info;
    info.Print("%s same text [%d]", "Child::Records", 1);
    Orvo::LogAlarm alarm;
    alarm.Print("%s same text [%d]", "Child::Records", 1);
    Orvo::LogAlarm plain;
    plain.Print("DBGHELP.DLL is not find.");
    Record(3, "ERROR", "");
    // The longest text a slot of the ring holds, and one more character, which takes the other way.
    Record(3, "ERROR", std::string(Orvo::LineRing::kTextBytes, 's'));
    Record(3, "ERROR", std::string(Orvo::LineRing::kTextBytes + 1, 'S'));
    Record(3, "ERROR", std::string(8191, 'w'));
    Record(3, "ERROR", std::string(9000, 'c'));
    Record(0, "DEBUG", "debug text");
    Record(4, "STATISTICS", "statistics text");
    Record(5, "EXCEPTION", "exception text");
    Record(7, "SEVEN", "seven text");
    Orvo::LogManager* manager = Orvo::LogManager::Instance();
    Check(!manager->WriteFlag(0), 1);
    Check(manager->WriteFlag(3), 2);
    Check(!manager->WriteFile("SEVEN", 7, "direct seven text"), 3);
}

// Lines with fixed times, straight to the writer, with a category of one file per minute added.
void Clock() {
    Record(3, "ERROR", "first");
    Orvo::LogWriter* writer = Orvo::LogWriter::Instance();
    Check(writer->AddCategory("log_child", "minute", 9, 2), 1);
    const SYSTEMTIME example = At(2012, 3, 7, 14, 5, 30, 123);
    const SYSTEMTIME lastMoment = At(2012, 3, 7, 23, 59, 59, 999);
    Push(-1, 3, "example error", example);
    Push(-1, 1, "example info", example);
    Push(-1, 3, "last moment error", lastMoment);
    Push(-1, 9, "last moment minute", lastMoment);
    Push(1, 5, "exception one", example);
    Push(1, 5, "exception two", example);
    Push(-1, 3, "after midnight error", At(2012, 3, 8, 0, 0, 0, 0));
}

void FirstRecord() {
    const std::string home = Orvo::Directory::GetCurrentDir();
    const int threads = ThreadsOfThisProcess();
    Check(!IsDirectory("Log"), 1);
    Orvo::LogError error;
    error.Print("%s the first record", "Child::FirstRecord");
    Check(IsDirectory("Log"), 2);
    Check(ThreadsOfThisProcess() == threads + 1, 3);
    Check(Orvo::Directory::GetCurrentDir() == home, 4);
    Check(WaitForText("Log", "the first record"), 5);
}

// Everything is queued as fast as it goes and the process ends at once. Every seventh text is too
// long for a slot of the ring and takes the other way.
void ExitAtOnce() {
    const std::string padding(Orvo::LineRing::kTextBytes, 'p');
    for (int i = 0; i < 3000; ++i) {
        Orvo::LogError record;
        record.Print("%s exit [%d]%s", "Child::ExitAtOnce", i, i % 7 == 3 ? padding.c_str() : "");
    }
}

// A producer that writes more records than the ring holds while the writer thread is held: it fills
// every slot, waits, and goes on once the writer drains again.
void FullRing() {
    constexpr int kLines = 20000;
    Record(3, "ERROR", "full ring begins");
    Check(Orvo::LogManager::Instance() != nullptr, 1);
    std::atomic<int> handedOver{0};
    std::atomic<bool> started{false};
    std::atomic<bool> go{false};
    std::thread producer([&] {
        started = true;
        while (!go) {
            std::this_thread::yield();
        }
        for (int n = 0; n < kLines; ++n) {
            Orvo::LogError record;
            record.Print("%s line [%d]", "Child::FullRing", n);
            handedOver = n + 1;
        }
    });
    // The writer is suspended only once the producer runs and the writer has nothing left to write, so
    // that it stands still between two passes. Suspended before the producer had run, or in the middle
    // of its work (where it may hold a lock of the system's that a starting thread needs), the producer
    // stood still before its first record as if the ring were full: once in three loaded runs.
    while (!started) {
        std::this_thread::yield();
    }
    Orvo::LogManager::WaitForQueuedRecords(15000);
    const Orvo::ScopedHandle writer(
        OpenThread(THREAD_SUSPEND_RESUME, FALSE, Orvo::LogWriter::Instance()->ThreadId()));
    Check(writer && SuspendThread(writer.Get()) != static_cast<DWORD>(-1), 2);
    go = true;
    // Until the producer has stood still for a while.
    for (int last = -1; handedOver != last;) {
        last = handedOver;
        std::this_thread::sleep_for(300ms);
    }
    const int beforeResume = handedOver;
    ResumeThread(writer.Get());
    producer.join();
    Check(beforeResume > 0 && beforeResume <= static_cast<int>(Orvo::LineRing::kSlots), 3);
    Check(handedOver == kLines, 4);
}

// Threads that log until the process ends, each counting the records it has handed over; main lets
// them run for 50 ms, notes each thread's count and the time in "queued.txt" as the exit begins, and
// returns. The pace between two records of a thread: none, a yield, or a millisecond's sleep.
constexpr int kExitThreads = 6;
std::atomic<long> g_handedOver[kExitThreads];

void LogUntilExit(void (*pause)()) {
    Record(3, "ERROR", "logging until the exit");
    for (int t = 0; t < kExitThreads; ++t) {
        std::thread([t, pause] {
            for (long n = 0;; ++n) {
                Orvo::LogError record;
                record.Print("%s producer [%d] line [%ld]", "Child::UntilExit", t, n);
                g_handedOver[t] = n + 1;
                pause();
            }
        }).detach();
    }
    std::this_thread::sleep_for(50ms);
    FILE* file = std::fopen("queued.txt", "w");
    Check(file != nullptr, 1);
    for (const auto& count : g_handedOver) {
        std::fprintf(file, "%ld\n", count.load());
    }
    const FILETIME now = Orvo::RecordTime();
    std::fprintf(file, "%llu\n",
                 (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
    std::fclose(file);
}

void Load() {
    Record(3, "ERROR", "load begins");
    std::vector<std::thread> producers;
    for (int t = 0; t < 8; ++t) {
        producers.emplace_back([t] {
            for (int n = 0; n < 20000; ++n) {
                Orvo::LogError record;
                record.Print("%s producer [%d] line [%d]", "Child::Load", t, n);
            }
        });
    }
    for (std::thread& producer : producers) {
        producer.join();
    }
}

// The log directory is relative: it follows the current directory from line to line.
void ChangedDirectory() {
    Check(CreateDirectoryA("moved", nullptr) && CreateDirectoryA("moved\\Log", nullptr), 1);
    Check(CreateDirectoryA("bare", nullptr), 2);
    Record(3, "ERROR", "line at home");
    Check(WaitForText("Log", "line at home"), 3);
    Check(SetCurrentDirectoryA("moved"), 4);
    Record(3, "ERROR", "line after moving");
    Check(WaitForText("Log", "line after moving"), 5);
    Check(SetCurrentDirectoryA("..\\bare"), 6);
    Record(3, "ERROR", "line without a log directory");
    Orvo::LogManager::WaitForQueuedRecords(15000);
    Check(SetCurrentDirectoryA(".."), 7);
    Record(3, "ERROR", "line back home");
    Check(WaitForText("Log", "line back home"), 8);
}

// Directories in the place of the day's error file (and the next day's, should midnight pass).
void BlockFiles(const char* category, bool hourly) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME file;
    SystemTimeToFileTime(&now, &file);
    for (int step = 0; step < 2; ++step) {
        SYSTEMTIME time;
        FileTimeToSystemTime(&file, &time);
        char name[MAX_PATH];
        if (hourly) {
            std::snprintf(name, sizeof(name), "Log\\log_child_%04d%02d%02d_%02d.%s", time.wYear, time.wMonth,
                          time.wDay, time.wHour, category);
        } else {
            std::snprintf(name, sizeof(name), "Log\\log_child_%04d%02d%02d.%s", time.wYear, time.wMonth,
                          time.wDay, category);
        }
        CreateDirectoryA(name, nullptr);
        ULARGE_INTEGER value{{file.dwLowDateTime, file.dwHighDateTime}};
        value.QuadPart += (hourly ? 3600ULL : 86400ULL) * 10000000ULL;
        file = FILETIME{value.LowPart, value.HighPart};
    }
}

void ErrorFileBlocked() {
    Check(CreateDirectoryA("Log", nullptr), 1);
    BlockFiles("error", false);
    Record(3, "ERROR", "line that cannot be written");
    Check(WaitForText("Log", "[fp == NULL]."), 2);
}

void EveryFileBlocked() {
    Check(CreateDirectoryA("Log", nullptr), 1);
    BlockFiles("error", false);
    BlockFiles("info", true);
    Record(3, "ERROR", "line that cannot be written");
    std::this_thread::sleep_for(300ms);
}

// A file named Log stands where the log directory would be created.
void NoLogDirectory() {
    const std::string home = Orvo::Directory::GetCurrentDir();
    Record(3, "ERROR", "line without the log directory");
    Check(Orvo::Directory::GetCurrentDir() == home, 1);
}

// Registered before the first record, this exit-time handler runs after the manager has gone.
void WriteAfterTheManager() {
    Record(3, "ERROR", "line after the manager");
}

void AfterExit() {
    std::atexit(WriteAfterTheManager);
    Record(3, "ERROR", "line before exit");
}

void LongName() {
    Record(5, "EXCEPTION", "line whose path is too long");
    Check(WaitForText("Log", "Path too long"), 1);
}

} // namespace

int main(int argc, char** argv) {
    const std::string scenario = argc > 1 ? argv[1] : "";
    const struct {
        const char* name;
        void (*run)();
    } scenarios[] = {
        {"quiet", [] {}},
        {"records", Records},
        {"clock", Clock},
        {"first", FirstRecord},
        {"exit", ExitAtOnce},
        {"full-ring", FullRing},
        {"busy-exit", [] { LogUntilExit([] {}); }},
        {"yielding-exit", [] { LogUntilExit([] { SwitchToThread(); }); }},
        {"sleeping-exit", [] { LogUntilExit([] { Sleep(1); }); }},
        // On one processor the threads are preempted anywhere, also halfway through handing a record over.
        {"one-processor-exit",
         [] {
             SetProcessAffinityMask(GetCurrentProcess(), 1);
             LogUntilExit([] { SwitchToThread(); });
         }},
        {"load", Load},
        {"chdir", ChangedDirectory},
        {"error-blocked", ErrorFileBlocked},
        {"all-blocked", EveryFileBlocked},
        {"no-log-directory", NoLogDirectory},
        {"long-name", LongName},
        {"after-exit", AfterExit},
    };
    for (const auto& candidate : scenarios) {
        if (scenario == candidate.name) {
            candidate.run();
            return 0;
        }
    }
    return 100;
}
