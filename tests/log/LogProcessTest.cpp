// The log as whole processes write it: each test runs the helper program in a fresh folder of its
// own and reads the files it leaves behind.

#include "Driver.h"
#include "LogFiles.h"
#include "orvo/LineRing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using logtest::ReadLines;
using logtest::ReadLogFiles;
using logtest::TextOf;

const fs::path kChild = LOG_CHILD_EXE;

// What a test learns about a finished helper process. The local times started and ended bracket
// the run, so they bound the stamps in its lines and file names; took comes from the steady clock,
// which clock changes do not affect. Without an exit code exitTime stays 0.
struct ChildRun {
    std::optional<DWORD> exitCode;
    SYSTEMTIME started;
    SYSTEMTIME ended;
    std::chrono::milliseconds took;
    // When the process ended, in the system's UTC ticks.
    unsigned long long exitTime;
};

// Runs one scenario with home as the current directory, where the helper's relative log directory
// then lies. It returns a value, so a failed start is reported with EXPECT; the caller must still
// check exitCode.
ChildRun RunChild(const fs::path& exe, const std::string& scenario, const fs::path& home,
                  gui::Timeout timeout = gui::kDefaultTimeout) {
    ChildRun run{};
    run.started = logtest::Now();
    const auto start = std::chrono::steady_clock::now();
    // Widens the name character by character, which is enough for the plain ASCII scenario names.
    gui::Process child(exe, std::wstring(scenario.begin(), scenario.end()), home);
    EXPECT_TRUE(child.Started()) << exe;
    run.exitCode = child.WaitForExit(timeout);
    FILETIME creation, exit, kernel, user;
    // The exit time is defined only once the process has ended, hence the test of the exit code
    // first.
    if (run.exitCode && GetProcessTimes(child.Handle(), &creation, &exit, &kernel, &user)) {
        // The same 64-bit count of 100 ns ticks that the helper writes to queued.txt, so the two
        // can be subtracted.
        run.exitTime = (static_cast<unsigned long long>(exit.dwHighDateTime) << 32) | exit.dwLowDateTime;
    }
    run.took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    run.ended = logtest::Now();
    return run;
}

std::vector<std::string> Texts(const std::vector<std::string>& lines) {
    std::vector<std::string> texts;
    std::transform(lines.begin(), lines.end(), std::back_inserter(texts), TextOf);
    return texts;
}

// Counts lines, not occurrences: a line that holds the part twice counts once.
std::size_t CountContaining(const std::vector<std::string>& lines, const std::string& part) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// Every line of every file under the folder, whatever its category.
std::vector<std::string> AllLines(const fs::path& folder) {
    // Unlike ReadLines, this keeps the carriage return at the end of a line, so callers search for
    // parts or test for emptiness instead of comparing whole lines.
    std::vector<std::string> lines;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file()) {
            std::ifstream stream(entry.path(), std::ios::binary);
            for (std::string line; std::getline(stream, line);) {
                lines.push_back(line);
            }
        }
    }
    return lines;
}

// One run of the records scenario, read by every test of the suite.
class LogRecords : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The folder must outlive the run and every test that reads it, so it is released only
        // when the suite is torn down.
        home = std::make_unique<gui::TempFolder>();
        run = RunChild(kChild, "records", home->Path());
    }
    static void TearDownTestSuite() { home.reset(); }

    static fs::path LogDir() { return home->Path() / "Log"; }

    // The name the file of a category has when written during the run (which may span a boundary).
    static std::set<std::string> NamesFor(const std::string& category, bool hourly) {
        // A set, because both times usually give the same name. A run from 14:59 to 15:00 gives
        // two hourly names, ending in _14 and _15, and either is accepted.
        std::set<std::string> names;
        for (const SYSTEMTIME& time : {run.started, run.ended}) {
            const std::string stamp = hourly ? logtest::HourStamp(time) : logtest::DayStamp(time);
            names.insert("log_child_" + stamp + "." + category);
        }
        return names;
    }

    // GoogleTest builds a new fixture object for each test, so what the tests share has to be
    // static.
    static inline std::unique_ptr<gui::TempFolder> home;
    static inline ChildRun run;
};

TEST_F(LogRecords, TheProcessChecksHeld) {
    // An exit code of 1 to 3 names the failed check in the helper's Records; an empty one means
    // that no exit code was obtained.
    EXPECT_EQ(run.exitCode, std::optional<DWORD>(0));
}

TEST_F(LogRecords, LinesStartWithTheTimeOfDayAndEndInCarriageReturnLineFeed) {
    for (const char* category : {"error", "info", "alaram", "statistics"}) {
        const auto files = ReadLogFiles(LogDir(), category);
        ASSERT_FALSE(files.empty()) << category;
        for (const auto& file : files) {
            for (const std::string& line : file.lines) {
                EXPECT_TRUE(logtest::HasTimePrefix(line)) << category << ": " << line.substr(0, 40);
            }
            // Equal counts show that the last line is ended too: getline would also return an
            // unfinished last line, giving one line more than there are line feeds.
            const auto lineFeeds = std::count(file.bytes.begin(), file.bytes.end(), '\n');
            EXPECT_EQ(lineFeeds, static_cast<long>(file.lines.size())) << file.name;
            // The first line feed must directly follow a carriage return, and the next check
            // allows no carriage return beyond one for each line feed.
            EXPECT_EQ(file.bytes.find("\n"), file.bytes.find("\r\n") + 1) << file.name;
            EXPECT_EQ(std::count(file.bytes.begin(), file.bytes.end(), '\r'), lineFeeds) << file.name;
        }
    }
}

// Milliseconds since midnight of a line's time of day, or of a time.
int MillisecondOfDay(const std::string& line) {
    // Reads fixed columns, so the line must start with a time. 14:05:30,123 gives ((14 * 60 + 5) *
    // 60 + 30) * 1000 + 123 = 50730123.
    return ((std::stoi(line.substr(0, 2)) * 60 + std::stoi(line.substr(3, 2))) * 60 +
            std::stoi(line.substr(6, 2))) *
               1000 +
           std::stoi(line.substr(9, 3));
}

int MillisecondOfDay(const SYSTEMTIME& time) {
    return ((time.wHour * 60 + time.wMinute) * 60 + time.wSecond) * 1000 + time.wMilliseconds;
}

TEST_F(LogRecords, EachLineShowsTheLocalTimeItsRecordWasWritten) {
    // The count of milliseconds starts again at 0 at midnight, so the bounds below hold only
    // within one day.
    if (run.started.wDay != run.ended.wDay) {
        GTEST_SKIP() << "the run spanned midnight";
    }
    for (const char* category : {"error", "info", "alaram", "statistics"}) {
        for (const std::string& line : ReadLines(LogDir(), category)) {
            EXPECT_GE(MillisecondOfDay(line), MillisecondOfDay(run.started)) << line.substr(0, 40);
            EXPECT_LE(MillisecondOfDay(line), MillisecondOfDay(run.ended)) << line.substr(0, 40);
        }
    }
}

TEST_F(LogRecords, EachKindOfRecordGoesToItsCategorysDatedFile) {
    const struct {
        const char* category;
        bool hourly;
    } cases[] = {{"error", false}, {"info", true}, {"alaram", false}, {"statistics", true}};
    for (const auto& expected : cases) {
        const auto files = ReadLogFiles(LogDir(), expected.category);
        ASSERT_EQ(files.size(), 1u) << expected.category;
        EXPECT_TRUE(NamesFor(expected.category, expected.hourly).contains(files[0].name)) << files[0].name;
    }
    // The helper sends this same text as an error, an info and an alarm. One hit in each file
    // shows that none was doubled or went to another category.
    const std::string same = "Child::Records same text [1]";
    for (const char* category : {"error", "info", "alaram"}) {
        EXPECT_EQ(CountContaining(ReadLines(LogDir(), category), same), 1u) << category;
    }
    EXPECT_EQ(Texts(ReadLines(LogDir(), "statistics")), std::vector<std::string>{"statistics text"});
}

TEST_F(LogRecords, TextsArriveWholeUpToTheBufferAndAreCutBeyondIt) {
    // In the order the helper wrote them. The two lengths around kTextBytes take different ways to
    // the writer and must still arrive in order; the text of 9000 characters arrives as its first
    // 8191. An empty text still makes a line, and comparing the whole list rules out extra ones.
    const std::vector<std::string> expected = {
        "Child::Records same text [1]",
        "",
        std::string(Orvo::LineRing::kTextBytes, 's'),
        std::string(Orvo::LineRing::kTextBytes + 1, 'S'),
        std::string(8191, 'w'),
        std::string(8191, 'c'),
        "Orvo::LogManager::WriteFlag NULL == pLogState [7]",
    };
    EXPECT_EQ(Texts(ReadLines(LogDir(), "error")), expected);
    EXPECT_EQ(Texts(ReadLines(LogDir(), "alaram")),
              (std::vector<std::string>{"Child::Records same text [1]", "DBGHELP.DLL is not find."}));
}

TEST_F(LogRecords, TheDisabledDebugCategoryWritesNothing) {
    EXPECT_TRUE(ReadLogFiles(LogDir(), "debug").empty());
    // Also looks through the other categories, in case the text went to a wrong file.
    EXPECT_EQ(CountContaining(AllLines(LogDir()), "debug text"), 0u);
}

TEST_F(LogRecords, UnknownLevelsAreReportedAndTheirTextIsDropped) {
    // The helper uses level 7 both through a record and through a direct WriteFile; the error file
    // gets one report and the info file another.
    EXPECT_EQ(
        CountContaining(ReadLines(LogDir(), "error"), "Orvo::LogManager::WriteFlag NULL == pLogState [7]"),
        1u);
    EXPECT_EQ(Texts(ReadLines(LogDir(), "info")),
              (std::vector<std::string>{"Child::Records same text [1]",
                                        "Orvo::LogManager::WriteFile NULL == pLogState [7]"}));
    // The direct call's text, "direct seven text", contains this part as well, so one search
    // covers both.
    EXPECT_EQ(CountContaining(AllLines(LogDir()), "seven text"), 0u);
}

TEST_F(LogRecords, ExceptionLogLinesHaveNoTimeAndAFileNamedToTheMillisecond) {
    const auto files = ReadLogFiles(LogDir(), "exception_log");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0].name, std::regex(R"(log_child_\d{8}_\d{6}_\d{3}\.exception_log)")))
        << files[0].name;
    // Compares the raw lines, not Texts, which would hide a time prefix that should not be there.
    EXPECT_EQ(files[0].lines, std::vector<std::string>{"exception text"});
}

TEST(LogClock, FilesAreNamedByTheTimeTheRecordWasWrittenAndItsCategorysPeriod) {
    gui::TempFolder home;
    ASSERT_EQ(RunChild(kChild, "clock", home.Path()).exitCode, std::optional<DWORD>(0));
    // The stamps come from the times the helper passed in, not from the time of the run. One
    // millisecond separates the last error of 7 March from the one that opens the next day's file,
    // while the info file is split by hour and the minute file by minute. The two exceptions share
    // a millisecond and so a file.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"log_child_20120307.error", {"14:05:30,123\texample error", "23:59:59,999\tlast moment error"}},
        {"log_child_20120308.error", {"00:00:00,000\tafter midnight error"}},
        {"log_child_20120307_14.info", {"14:05:30,123\texample info"}},
        {"log_child_20120307_2359.minute", {"23:59:59,999\tlast moment minute"}},
        {"log_child_20120307_140530_123.exception_log", {"exception one", "exception two"}},
    };
    for (const auto& [name, lines] : expected) {
        const fs::path file = home.Path() / "Log" / name;
        // Drops the dot, which ReadLogFiles puts back when it compares extensions.
        const std::string category = file.extension().string().substr(1);
        std::vector<std::string> found;
        // A category can have several files here, so the one meant is picked by its full name. If
        // it is missing, found stays empty and the comparison fails.
        for (const auto& log : ReadLogFiles(home.Path() / "Log", category)) {
            if (log.name == name) {
                found = log.lines;
            }
        }
        EXPECT_EQ(found, lines) << name;
    }
}

TEST(LogProcess, NothingExistsBeforeTheFirstRecordWhichCreatesTheDirectoryAndTheThread) {
    gui::TempFolder home;
    // Checks 1 to 5 of the helper: no directory before, the directory and exactly one more thread
    // after, the current directory unchanged, the record written.
    EXPECT_EQ(RunChild(kChild, "first", home.Path()).exitCode, std::optional<DWORD>(0));
}

TEST(LogProcess, AProcessWithoutRecordsCreatesNoLogDirectory) {
    gui::TempFolder home;
    EXPECT_EQ(RunChild(kChild, "quiet", home.Path()).exitCode, std::optional<DWORD>(0));
    EXPECT_FALSE(fs::exists(home.Path() / "Log"));
}

TEST(LogProcess, EverythingQueuedIsWrittenAtExitInOrder) {
    gui::TempFolder home;
    ASSERT_EQ(RunChild(kChild, "exit", home.Path()).exitCode, std::optional<DWORD>(0));
    const auto texts = Texts(ReadLines(home.Path() / "Log", "error"));
    // Must stop the test when it fails, since the loop below indexes up to 2999.
    ASSERT_EQ(texts.size(), 3000u);
    // Long texts, which do not fit a slot of the ring, keep their places among the short ones.
    const std::string padding(Orvo::LineRing::kTextBytes, 'p');
    for (int i = 0; i < 3000; ++i) {
        // The condition repeats the one in the helper's ExitAtOnce, so records 3, 10, 17 and so on
        // carry the padding. Change both together.
        ASSERT_EQ(texts[i],
                  "Child::ExitAtOnce exit [" + std::to_string(i) + "]" + (i % 7 == 3 ? padding : ""));
    }
}

TEST(LogProcess, AProducerWaitsWhileEverySlotIsTakenAndLosesNothing) {
    gui::TempFolder home;
    // That the producer really stood still with no more records handed over than the ring has
    // slots is checked inside the helper; the files can show only that nothing was lost.
    ASSERT_EQ(RunChild(kChild, "full-ring", home.Path()).exitCode, std::optional<DWORD>(0));
    const auto texts = Texts(ReadLines(home.Path() / "Log", "error"));
    // The opening record and the producer's 20000 lines.
    ASSERT_EQ(texts.size(), 20001u);
    EXPECT_EQ(texts[0], "full ring begins");
    for (int n = 0; n < 20000; ++n) {
        ASSERT_EQ(texts[n + 1], "Child::FullRing line [" + std::to_string(n) + "]");
    }
}

// Six threads log until the process ends, at three paces and on one processor; main returns after 50 ms. The
// exit must end, with every record a thread had handed over before it began written, each thread's lines once
// and in order. Without a pause the threads outrun any writer; with one, records are on their way while the
// writer is being destroyed. Several runs of each, as the moment the exit meets a record varies.
TEST(LogProcess, TheExitEndsWhileOtherThreadsLogAndKeepsWhatWasQueuedBeforeIt) {
    // Must equal kExitThreads in the helper, which writes one count per thread to queued.txt and
    // then the time.
    constexpr int kThreads = 6;
    constexpr int kRuns = 4;
    const std::regex pattern(R"(Child::UntilExit producer \[(\d)\] line \[(\d+)\])");
    for (const char* scenario : {"busy-exit", "yielding-exit", "sleeping-exit", "one-processor-exit"}) {
        for (int run = 0; run < kRuns; ++run) {
            SCOPED_TRACE(std::string(scenario) + " run " + std::to_string(run));
            gui::TempFolder home;
            // An exit that hangs shows up as a missing exit code once this time is over.
            const ChildRun child = RunChild(kChild, scenario, home.Path(), std::chrono::seconds(60));
            ASSERT_EQ(child.exitCode, std::optional<DWORD>(0));
            std::ifstream queued(home.Path() / "queued.txt");
            std::vector<long> before(kThreads);
            unsigned long long exitBegan = 0;
            for (long& count : before) {
                queued >> count;
            }
            queued >> exitBegan;
            // A failed read leaves the stream failed, so this one check covers all the counts and
            // the time.
            ASSERT_TRUE(queued) << "queued.txt";
            const auto texts = Texts(ReadLines(home.Path() / "Log", "error"));
            ASSERT_FALSE(texts.empty());
            // Handed over before the threads were started, so it has to come first.
            EXPECT_EQ(texts[0], "logging until the exit");
            std::vector<long> next(kThreads, 0);
            for (const std::string& text : std::vector<std::string>(texts.begin() + 1, texts.end())) {
                std::smatch match;
                // The whole text has to match, so a line that was cut short or mixed with another
                // fails here.
                ASSERT_TRUE(std::regex_match(text, match, pattern)) << text;
                const int thread = std::stoi(match[1]);
                ASSERT_LT(thread, kThreads);
                ASSERT_EQ(std::stol(match[2]), next[thread]) << "producer " << thread;
                ++next[thread];
            }
            for (int t = 0; t < kThreads; ++t) {
                // At least, not exactly: the threads go on logging after the counts are noted.
                // With 40 noted, 43 lines are fine, but 39 would mean that a queued record was
                // lost.
                EXPECT_GE(next[t], before[t]) << "producer " << t;
            }
            std::cout << "[ exit     ] " << scenario << ": the exit took "
                      << static_cast<double>(child.exitTime - exitBegan) / 10000.0 << " ms\n";
        }
    }
}

TEST(LogProcess, ARecordWrittenAfterTheManagerHasGoneIsDroppedQuietly) {
    gui::TempFolder home;
    ASSERT_EQ(RunChild(kChild, "after-exit", home.Path()).exitCode, std::optional<DWORD>(0));
    // The late record comes from an atexit handler registered before the first record. Exit
    // handlers run in reverse order, so it runs after the manager's destruction; the exit code
    // above shows that the process still ended normally.
    EXPECT_EQ(Texts(ReadLines(home.Path() / "Log", "error")), std::vector<std::string>{"line before exit"});
}

TEST(LogProcess, EightProducersLoseNoLineAndKeepTheirOrder) {
    constexpr int kThreads = 8;
    constexpr int kLines = 20000;
    gui::TempFolder home;
    // 160000 lines go through one writer, so this run gets far more time than the default.
    const ChildRun run = RunChild(kChild, "load", home.Path(), std::chrono::minutes(4));
    ASSERT_EQ(run.exitCode, std::optional<DWORD>(0));
    std::cout << "[ load     ] " << kThreads * kLines << " lines written in " << run.took.count() << " ms\n";
    const std::regex pattern(R"(Child::Load producer \[(\d)\] line \[(\d+)\])");
    std::vector<int> next(kThreads, 0);
    std::size_t others = 0;
    for (const std::string& text : Texts(ReadLines(home.Path() / "Log", "error"))) {
        std::smatch match;
        if (!std::regex_match(text, match, pattern)) {
            // Counted instead of failing at once, so that the check at the end also catches any
            // report the log adds about itself.
            ++others;
            continue;
        }
        const int thread = std::stoi(match[1]);
        const int line = std::stoi(match[2]);
        ASSERT_LT(thread, kThreads);
        // Each producer's lines arrive once each and in the order it wrote them.
        ASSERT_EQ(line, next[thread]) << "producer " << thread;
        ++next[thread];
    }
    EXPECT_EQ(next, std::vector<int>(kThreads, kLines));
    EXPECT_EQ(others, 1u); // the record written before the producers started
}

TEST(LogProcess, LinesFollowTheCurrentDirectory) {
    gui::TempFolder home;
    ASSERT_EQ(RunChild(kChild, "chdir", home.Path()).exitCode, std::optional<DWORD>(0));
    // The first and last lines share the home folder's log, as the helper returns there after
    // visiting moved and bare.
    EXPECT_EQ(Texts(ReadLines(home.Path() / "Log", "error")),
              (std::vector<std::string>{"line at home", "line back home"}));
    EXPECT_EQ(Texts(ReadLines(home.Path() / "moved" / "Log", "error")),
              std::vector<std::string>{"line after moving"});
    // Moving to a folder without a log directory does not create one there, and the line written
    // meanwhile turns up nowhere under the home folder.
    EXPECT_FALSE(fs::exists(home.Path() / "bare" / "Log"));
    EXPECT_EQ(CountContaining(AllLines(home.Path()), "line without a log directory"), 0u);
}

TEST(LogProcess, AFileThatCannotBeOpenedLosesItsLineWithOneInfoRecord) {
    gui::TempFolder home;
    ASSERT_EQ(RunChild(kChild, "error-blocked", home.Path()).exitCode, std::optional<DWORD>(0));
    // The helper has put directories where the error files would go, so opening fails.
    // ReadLogFiles takes only regular files, and the info file must hold this one report and
    // nothing else.
    EXPECT_EQ(Texts(ReadLines(home.Path() / "Log", "info")),
              std::vector<std::string>{"Orvo::FileUtil::Open [fp == NULL]."});
    EXPECT_EQ(CountContaining(AllLines(home.Path()), "line that cannot be written"), 0u);
}

TEST(LogProcess, AnInfoRecordThatCannotBeWrittenEitherStartsNoChain) {
    gui::TempFolder home;
    // With a chain the writer would never finish a pass, and the process could not end.
    EXPECT_EQ(RunChild(kChild, "all-blocked", home.Path(), std::chrono::seconds(30)).exitCode,
              std::optional<DWORD>(0));
    // The blocked names are directories, which AllLines does not read, so any line found here
    // would come from a file that was written after all.
    EXPECT_TRUE(AllLines(home.Path()).empty());
}

// A copy of the helper under another name, so that its log files have a name prefix of their own.
class RenamedChild {
public:
    RenamedChild(const fs::path& folder, const std::string& title) : exe(folder / (title + ".exe")) {
        // Throws if the copy fails or the name is already taken, so titles include the process id
        // to keep them distinct.
        fs::copy_file(kChild, exe);
    }
    ~RenamedChild() {
        std::error_code error;
        // The error code keeps the destructor from throwing when the copy cannot be removed.
        fs::remove(exe, error);
    }
    // A copied object would remove the same file a second time, or while the other still needs it.
    RenamedChild(const RenamedChild&) = delete;
    RenamedChild& operator=(const RenamedChild&) = delete;

    const fs::path exe;
};

TEST(LogProcess, WithoutALogDirectoryFilesGoToTheRootOfTheDriveAndEarlyRecordsAreKept) {
    gui::TempFolder home;
    // The temporary stream is closed at the end of this statement, so the file is in place before
    // the helper starts.
    std::ofstream(home.Path() / "Log") << "a file where the log directory would be";
    const std::string title = "nolog_" + std::to_string(GetCurrentProcessId());
    RenamedChild child(home.Path(), title);
    const ChildRun run = RunChild(child.exe, "no-log-directory", home.Path());
    const fs::path root = home.Path().root_path();
    std::vector<std::string> texts;
    for (const auto& file : ReadLogFiles(root, "error")) {
        // The root is shared with other programs, so only this run's files are taken. The
        // underscore keeps the title nolog_12 from matching files of nolog_123.
        if (file.name.starts_with(title + "_")) {
            std::move(file.lines.begin(), file.lines.end(), std::back_inserter(texts));
            std::error_code error;
            // The root lies outside the temporary folder, which therefore does not clean up these
            // files.
            fs::remove(root / file.name, error);
        }
    }
    EXPECT_EQ(run.exitCode, std::optional<DWORD>(0));
    const std::string walk = (home.Path() / "Log").string() + "\\";
    // The report about the directory comes first, then the record that caused the log to start.
    EXPECT_EQ(Texts(texts),
              (std::vector<std::string>{"Orvo::Directory::_CreateDirectory ::CreateDirectory() failed. " +
                                            walk + ", Log",
                                        "line without the log directory"}));
    EXPECT_TRUE(fs::is_regular_file(home.Path() / "Log"));
}

TEST(LogProcess, APathLongerThanTheSystemsBufferIsNotWritten) {
    gui::TempFolder home;
    // The program's name fits a system path beside the drive's root; its per-record file name in
    // .\Log\ does not (the hourly info file still does).
    const std::string title = "long" + std::to_string(GetCurrentProcessId()) + std::string(215, 'n');
    // With a process id of four digits the title has 223 characters. The info path then has 7 +
    // 223 + 12 + 5 = 247, while the exception path has 7 + 223 + 20 + 14 = 264, more than the 260
    // of MAX_PATH.
    RenamedChild child(home.Path().root_path(), title);
    EXPECT_EQ(RunChild(child.exe, "long-name", home.Path()).exitCode, std::optional<DWORD>(0));
    const auto lines = Texts(ReadLines(home.Path() / "Log", "info"));
    ASSERT_EQ(lines.size(), 1u);
    // Only the start is compared, because the rest of the path holds the time of the record.
    EXPECT_TRUE(lines[0].starts_with("Orvo::LogWriter::OpenFile Path too long [.\\Log\\\\" + title))
        << lines[0];
    EXPECT_TRUE(ReadLogFiles(home.Path() / "Log", "exception_log").empty());
}

} // namespace
