// Runs the crash helper, one mode per kind of failure, each from a copy of its own in a fresh folder,
// and checks what a crash leaves: the dump beside the program, the alarm and error records in the log
// below the current folder, the process ending by itself, and the exit code the system gives it.

#include "Driver.h"
#include "MiniDumpFile.h"
#include "orvo/ScopedOwners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Writing a dump under Wine takes 2 to 3.5 s alone and over 10 s when many tests run at once; a failing
// thread waits for the others' dumps.
constexpr gui::Timeout kEndsWithin = 90s;

constexpr DWORD kAccessViolation = 0xC0000005;
constexpr DWORD kStackOverflow = 0xC00000FD;
constexpr DWORD kWithInfo = 0xE0000001;

const std::string kWriteMiniDump = "Orvo::MiniDumper::WriteMiniDump";

std::string LogRecord(const std::string& text) {
    return "Orvo::MiniDumper::Log [" + text + "]";
}

// Local time to the second, as a comparable number.
ULONGLONG Seconds(const SYSTEMTIME& time) {
    FILETIME file;
    if (!SystemTimeToFileTime(&time, &file)) {
        return 0;
    }
    return (ULARGE_INTEGER{{file.dwLowDateTime, file.dwHighDateTime}}.QuadPart) / 10'000'000;
}

ULONGLONG Now() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    now.wMilliseconds = 0;
    return Seconds(now);
}

// "hh:mm:ss,mmm" and a tab. Checked by hand: a regular expression recurses once per character of a
// line, and a record holds 8191 of them.
constexpr std::string_view kTimePrefix = "00:00:00,000\t";

bool HasTimePrefix(const std::string& line) {
    if (line.size() < kTimePrefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kTimePrefix.size(); ++i) {
        const bool digit = kTimePrefix[i] == '0';
        if (digit ? !std::isdigit(static_cast<unsigned char>(line[i])) : line[i] != kTimePrefix[i]) {
            return false;
        }
    }
    return true;
}

struct Dump {
    fs::path path;
    DWORD threadId;
    ULONGLONG second;
};

// Where the helper runs from: its folder's length (0: a fresh temporary folder as it is), and a file
// to put beside it, a copy of another or a text.
struct Setting {
    std::size_t folderLength = 0;
    std::string besideName;
    fs::path besideSource;
    std::string besideText;
    std::wstring programName = L"crash_helper.exe";
    // The name of a folder of its own to run in, when not empty.
    std::wstring folderName;
};

Setting FolderOfLength(std::size_t length) {
    Setting setting;
    setting.folderLength = length;
    return setting;
}

Setting CopyBeside(const fs::path& source, const std::string& name) {
    Setting setting;
    setting.besideName = name;
    setting.besideSource = source;
    return setting;
}

Setting TextBeside(const std::string& text, const std::string& name) {
    Setting setting;
    setting.besideName = name;
    setting.besideText = text;
    return setting;
}

// One run of the helper, alone in its folder.
class HelperRun {
public:
    explicit HelperRun(const std::wstring& arguments, const Setting& setting = {},
                       gui::Timeout endsWithin = kEndsWithin)
        : directory(folder.Path()) {
        if (setting.folderLength > directory.native().size() + 1) {
            directory /= std::wstring(setting.folderLength - directory.native().size() - 1, L'd');
            fs::create_directory(directory);
        }
        if (!setting.folderName.empty()) {
            directory /= setting.folderName;
            fs::create_directory(directory);
        }
        if (!setting.besideSource.empty()) {
            fs::copy_file(setting.besideSource, directory / setting.besideName);
        } else if (!setting.besideName.empty()) {
            std::ofstream(directory / setting.besideName) << setting.besideText;
        }
        const fs::path exe = directory / setting.programName;
        fs::copy_file(CRASH_HELPER_EXE, exe);
        started = Now();
        const gui::Process process(exe, arguments, directory);
        if (process.Started()) {
            exitCode = process.WaitForExit(endsWithin);
        }
        ended = Now();
        endedByFileClock = fs::file_time_type::clock::now();
    }

    std::optional<DWORD> ExitCode() const { return exitCode; }

    // The dumps beside the program whose names follow the rule; CheckDumpNames says of any other.
    std::vector<Dump> Dumps() const {
        static const std::regex name(
            R"(crash_helper\.exe_(\d+)_(\d{4})(\d{2})(\d{2})_(\d{2})(\d{2})(\d{2})(0|[1-9]\d{0,2})\.dmp)");
        std::vector<Dump> dumps;
        for (const auto& entry : fs::directory_iterator(directory)) {
            std::smatch match;
            const std::string file = entry.path().filename().string();
            if (entry.path().extension() == ".dmp" && std::regex_match(file, match, name)) {
                const auto field = [&](int i) { return static_cast<WORD>(std::stoul(match[i].str())); };
                const SYSTEMTIME time{field(2), field(3), 0, field(4), field(5), field(6), field(7), 0};
                dumps.push_back(
                    {entry.path(), static_cast<DWORD>(std::stoul(match[1].str())), Seconds(time)});
            }
        }
        return dumps;
    }

    std::vector<std::string> FilesNotNamedByTheRule() const {
        std::vector<std::string> others;
        const auto dumps = Dumps();
        for (const auto& entry : fs::directory_iterator(directory)) {
            if (entry.path().extension() == ".dmp" &&
                std::none_of(dumps.begin(), dumps.end(),
                             [&](const Dump& d) { return d.path == entry.path(); })) {
                others.push_back(entry.path().filename().string());
            }
        }
        return others;
    }

    // The texts of the lines in the category's log files, each line checked for its time prefix.
    std::vector<std::string> Records(const std::string& category) const {
        std::vector<std::string> records;
        const fs::path log = directory / "Log";
        if (!fs::exists(log)) {
            return records;
        }
        for (const auto& entry : fs::directory_iterator(log)) {
            if (entry.path().extension() != "." + category) {
                continue;
            }
            std::ifstream in(entry.path());
            for (std::string text; std::getline(in, text);) {
                if (!text.empty() && text.back() == '\r') {
                    text.pop_back();
                }
                records.push_back(HasTimePrefix(text) ? text.substr(kTimePrefix.size())
                                                      : "no time prefix: " + text);
            }
        }
        return records;
    }

    std::optional<DWORD> AnnouncedThread() const {
        std::ifstream in(directory / "faulting-thread.txt");
        DWORD id = 0;
        return in >> id ? std::optional<DWORD>(id) : std::nullopt;
    }

    const fs::path& Directory() const { return directory; }
    ULONGLONG Started() const { return started; }
    ULONGLONG Ended() const { return ended; }
    // When the run ended, on the clock of the files' times.
    fs::file_time_type EndedByFileClock() const { return endedByFileClock; }

private:
    gui::TempFolder folder;
    fs::path directory;
    std::optional<DWORD> exitCode;
    ULONGLONG started = 0;
    ULONGLONG ended = 0;
    fs::file_time_type endedByFileClock;
};

std::size_t Count(const std::vector<std::string>& records, const std::string& text) {
    return static_cast<std::size_t>(std::count(records.begin(), records.end(), text));
}

// Every dump: named by the rule for a moment of the run, not empty, announced by one alarm record,
// and the error records of Log in that number.
void ExpectDumpsAndRecords(const HelperRun& run, std::size_t count,
                           const std::vector<std::string>& logTexts) {
    const auto dumps = run.Dumps();
    EXPECT_EQ(dumps.size(), count);
    EXPECT_TRUE(run.FilesNotNamedByTheRule().empty());
    for (const Dump& dump : dumps) {
        // A debugger can read it: the exception it was written for, on a thread the dump holds.
        const auto facts = crash_test::ReadMiniDump(dump.path);
        EXPECT_TRUE(facts.has_value()) << dump.path;
        if (facts) {
            EXPECT_TRUE(facts->threads.contains(facts->exceptionThread)) << dump.path;
        }
        EXPECT_GE(dump.second + 1, run.Started()) << dump.path;
        EXPECT_LE(dump.second, run.Ended() + 1) << dump.path;
    }
    EXPECT_EQ(Count(run.Records("alaram"), kWriteMiniDump), count);
    const auto errors = run.Records("error");
    for (const std::string& text : logTexts) {
        EXPECT_EQ(Count(errors, LogRecord(text)),
                  static_cast<std::size_t>(std::count(logTexts.begin(), logTexts.end(), text)))
            << text;
    }
    EXPECT_EQ(errors.size(), logTexts.size());
}

struct CrashCase {
    const char* name;
    std::wstring arguments;
    DWORD exitCode;
    std::string logText;
    bool dumpNamesTheFaultingThread;
};

void PrintTo(const CrashCase& c, std::ostream* os) {
    *os << c.name;
}

class CrashMode : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashMode, LeavesADumpAndItsRecordsAndEndsWithTheExceptionCode) {
    const CrashCase& c = GetParam();
    const HelperRun run(c.arguments);
    ASSERT_TRUE(run.ExitCode().has_value()) << "did not end within the bound";
    EXPECT_EQ(*run.ExitCode(), c.exitCode) << std::hex << *run.ExitCode();
    ExpectDumpsAndRecords(run, 1, {c.logText});
    const auto dumps = run.Dumps();
    if (dumps.empty()) {
        return;
    }
    if (c.dumpNamesTheFaultingThread) {
        EXPECT_EQ(dumps.front().threadId, run.AnnouncedThread());
    }
    // Whichever thread wrote it, the dump names the faulting thread and its exception.
    const auto facts = crash_test::ReadMiniDump(dumps.front().path);
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->exceptionCode, c.exitCode) << std::hex << facts->exceptionCode;
    EXPECT_EQ(std::optional<DWORD>(facts->exceptionThread), run.AnnouncedThread());
}

// A record holds 8191 characters: the text of a long message is cut, first to the 8192-byte buffer
// of Log, then to the record's own.
std::string CutLongRecord() {
    const std::string text = ("EXCEPTION_WITH_INFO : msg[" + std::string(20000, 'x')).substr(0, 8191);
    return text.substr(0, 8191 - std::string("Orvo::MiniDumper::Log [").size());
}

const std::string kTwoParameters = "EXCEPTION_WITH_INFO : invalid parameter count[2]";

INSTANTIATE_TEST_SUITE_P(
    Faults, CrashMode,
    ::testing::Values(
        CrashCase{"AccessViolation", L"access-violation", kAccessViolation, kTwoParameters, true},
        CrashCase{"StackOverflow", L"stack-overflow", kStackOverflow, kTwoParameters, false},
        CrashCase{"StackOverflowOnAnotherThread", L"thread-stack-overflow", kStackOverflow, kTwoParameters,
                  false},
        CrashCase{"PureVirtualCall", L"pure-virtual", kWithInfo,
                  "EXCEPTION_WITH_INFO : msg[PurecallHandler] arg1[0] arg2[0]", true},
        // Wine's msvcrt returns an error code for the bad parameter instead of calling the handler: the
        // helper checks the handler is the installed one and calls it as the run time would.
        CrashCase{"InvalidParameter", L"invalid-parameter", kWithInfo,
                  "EXCEPTION_WITH_INFO : msg[InvalidParameterHandler] arg1[0] arg2[0]", true},
        CrashCase{"RaiseWithInfo", L"raise E0000001 3 \"a helper's text\"", kWithInfo,
                  "EXCEPTION_WITH_INFO : msg[a helper's text] arg1[-7] arg2[42]", true},
        CrashCase{"RaiseWithoutParameters", L"raise E0000002 0", 0xE0000002,
                  "EXCEPTION_WITH_INFO : invalid parameter count[0]", true},
        CrashCase{"RaiseOtherCodeWithThreeParameters", L"raise E0000002 3 \"not a text\"", 0xE0000002,
                  "exception code[0xE0000002] parameter count[3]", true},
        CrashCase{"RaiseOtherCodeWithFifteenParameters", L"raise C0000409 15", 0xC0000409,
                  "exception code[0xC0000409] parameter count[15]", true},
        // A stack overrun that destroyed the thread's exception list: the system alone would never
        // reach the filter.
        CrashCase{"TrampledFrames", L"trampled-frames", kAccessViolation, kTwoParameters, true},
        // Every way to the system function is void, and our filter still takes the fault.
        CrashCase{"ReplacingTheFilter", L"replace-filter", kAccessViolation, kTwoParameters, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(LongText, IsCutToWhatARecordHolds) {
    const HelperRun run(L"raise E0000001 3 long");
    ASSERT_TRUE(run.ExitCode().has_value());
    EXPECT_EQ(*run.ExitCode(), kWithInfo);
    const auto errors = run.Records("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front(), "Orvo::MiniDumper::Log [" + CutLongRecord());
}

// A dump path longer than the system's ANSI paths allow is refused as a whole, never cut into another
// name: the failure is logged with the full path.
TEST(LongDumpPath, IsReportedWithTheSystemsMessage) {
    constexpr std::size_t kFolderLength = 240; // the program's path fits, the dump's name does not
    const HelperRun run(L"access-violation", FolderOfLength(kFolderLength));
    ASSERT_TRUE(run.ExitCode().has_value());
    EXPECT_EQ(*run.ExitCode(), kAccessViolation);
    EXPECT_TRUE(run.Dumps().empty());
    EXPECT_EQ(Count(run.Records("alaram"), kWriteMiniDump), 1u);
    const auto errors = run.Records("error");
    ASSERT_FALSE(errors.empty());
    // The system's message ends in a line break of its own, so the record goes on on the next line.
    const std::string start = "DumpFile '" + run.Directory().string() + "\\crash_helper.exe_";
    EXPECT_EQ(errors.front().rfind(start, 0), 0u) << errors.front();
    EXPECT_NE(errors.front().find(".dmp' Create Failed (Error "), std::string::npos) << errors.front();
}

// A folder whose name the ANSI code page cannot hold (Korean under 1252), where the program's 8-bit
// paths would name '?': the dump is still written beside the program and the log in its folder.
TEST(FolderOutsideTheCodePage, KeepsTheDumpBesideTheProgramAndTheLogBelowTheWorkingFolder) {
    ASSERT_EQ(GetACP(), 1252u) << "the folder's name must be one the code page cannot hold";
    Setting setting;
    setting.folderName = L"\uD55C\uAE00";
    const HelperRun run(L"access-violation", setting);
    ASSERT_TRUE(run.ExitCode().has_value());
    EXPECT_EQ(*run.ExitCode(), kAccessViolation);
    ExpectDumpsAndRecords(run, 1, {kTwoParameters});
    EXPECT_EQ(Count(run.Records("info"), "crash_helper started"), 1u);
}

// The library beside the program comes first: one without the function is used, and reported as too
// old. With none beside it, every other test shows the system's copy at work.
TEST(DebugHelpLibrary, BesideTheProgramComesFirst) {
    // Wine loads its own library for a file of that name unless told otherwise for the program, where
    // Windows loads the file named.
    const wchar_t* const program = L"crash_helper_native_dbghelp.exe";
    {
        HKEY created = nullptr;
        ASSERT_EQ(RegCreateKeyExW(
                      HKEY_CURRENT_USER,
                      (std::wstring(L"Software\\Wine\\AppDefaults\\") + program + L"\\DllOverrides").c_str(),
                      0, nullptr, 0, KEY_SET_VALUE, nullptr, &created, nullptr),
                  ERROR_SUCCESS);
        const Orvo::ScopedRegistryKey overrides(created);
        const wchar_t native[] = L"native";
        RegSetValueExW(overrides.Get(), L"dbghelp", 0, REG_SZ, reinterpret_cast<const BYTE*>(native),
                       sizeof native);
    }
    Setting setting = CopyBeside(OLD_DBGHELP_DLL, "DBGHELP.DLL");
    setting.programName = program;
    const HelperRun run(L"access-violation", setting);
    ASSERT_TRUE(run.ExitCode().has_value());
    EXPECT_EQ(*run.ExitCode(), kAccessViolation);
    EXPECT_TRUE(run.Dumps().empty());
    EXPECT_EQ(Count(run.Records("alaram"), kWriteMiniDump), 1u);
    EXPECT_TRUE(run.FilesNotNamedByTheRule().empty());
    EXPECT_EQ(run.Records("error"), std::vector<std::string>{"DBGHELP.DLL is Old version."});
}

// A file of that name that is no library: the system's search order looks beside the program first as
// well, so no library is found.
TEST(DebugHelpLibrary, BesideTheProgramButNoLibraryIsNotFound) {
    const HelperRun run(L"access-violation", TextBeside("not a library", "DBGHELP.DLL"));
    ASSERT_TRUE(run.ExitCode().has_value());
    EXPECT_EQ(*run.ExitCode(), kAccessViolation);
    EXPECT_TRUE(run.Dumps().empty());
    EXPECT_EQ(Count(run.Records("alaram"), kWriteMiniDump), 1u);
    EXPECT_EQ(run.Records("error"), std::vector<std::string>{"DBGHELP.DLL is not find."});
}

// Reading the text faults inside the crash path, after the dump: the thread meets the filter a second
// time, gets no second dump, and does not wait for itself before the process ends. Waiting for
// itself would hold the process for the 30 s a thread gives the others' dumps, counted from the
// dump's end, which is where the time is measured: the dump alone can take that long under load.
TEST(FaultWhileDumping, EndsTheProcessWithoutASecondDump) {
    constexpr auto kWaitingForItself = 30s;
    const HelperRun run(L"raise E0000001 3 unreadable");
    ASSERT_TRUE(run.ExitCode().has_value());
    EXPECT_EQ(*run.ExitCode(), kAccessViolation);
    ASSERT_EQ(run.Dumps().size(), 1u);
    EXPECT_LT(run.EndedByFileClock() - fs::last_write_time(run.Dumps().front().path), kWaitingForItself);
    EXPECT_EQ(Count(run.Records("alaram"), kWriteMiniDump), 2u);
    EXPECT_TRUE(run.Records("error").empty());
}

TEST(StartUp, InstallsTheHandlersAfterTheApplicationObject) {
    const HelperRun run(L"start-up");
    ASSERT_TRUE(run.ExitCode().has_value());
    EXPECT_EQ(*run.ExitCode(), 0u);
    EXPECT_TRUE(run.Dumps().empty());
}

// A structured exception on the writer thread ends its routine with a dump; the process goes on, and
// the records reach the log when it goes down at exit.
TEST(WriterThread, FaultEndsItsRoutineAndTheProcessGoesOn) {
    const HelperRun run(L"writer-thread");
    ASSERT_TRUE(run.ExitCode().has_value());
    EXPECT_EQ(*run.ExitCode(), 0u);
    ExpectDumpsAndRecords(run, 1, {"EXCEPTION_WITH_INFO : invalid parameter count[0]"});
    const auto dumps = run.Dumps();
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps.front().threadId, run.AnnouncedThread());
    EXPECT_EQ(Count(run.Records("info"), "crash_helper still running"), 1u);
}

TEST(LibraryThreads, FailingAtOnceEachGetItsOwnDumpAndTheProcessGoesOn) {
    const HelperRun run(L"library-threads");
    ASSERT_TRUE(run.ExitCode().has_value());
    EXPECT_EQ(*run.ExitCode(), 0u);
    ExpectDumpsAndRecords(run, 2, {kTwoParameters, kTwoParameters});
}

TEST(LibraryThreads, StackGuardRestoredAfterAnOverflowCatchesTheNextOne) {
    const HelperRun run(L"overflow-twice");
    ASSERT_TRUE(run.ExitCode().has_value());
    EXPECT_EQ(*run.ExitCode(), 0u);
    ExpectDumpsAndRecords(run, 2, {kTwoParameters, kTwoParameters});
}

TEST(UnguardedThreads, FailingAtOnceBothDumpBeforeTheProcessEnds) {
    const HelperRun run(L"two-threads");
    ASSERT_TRUE(run.ExitCode().has_value());
    EXPECT_EQ(*run.ExitCode(), kAccessViolation);
    ExpectDumpsAndRecords(run, 2, {kTwoParameters, kTwoParameters});
}

} // namespace
