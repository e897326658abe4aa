// Vantrel itself failing for real: a copy of the program in a folder of its own, started from another
// working folder, made to fault on one of its threads from outside. What it leaves: a dump a debugger
// can read, beside the program, and the alarm and error records in the Log folder of the working
// folder; nowhere else a dump or a log.

#include "Driver.h"
#include "MiniDumpFile.h"

#include <gtest/gtest.h>
#include <psapi.h>

#include <algorithm>
#include <utility>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr DWORD kAccessViolation = 0xC0000005;
// A dump under Wine takes seconds, more when many tests run at once.
constexpr gui::Timeout kEndsWithin = 90s;

HWND FindMainDialog(DWORD processId) {
    struct Query {
        DWORD processId;
        HWND found;
    } query{processId, nullptr};
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& q = *reinterpret_cast<Query*>(parameter);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == q.processId && IsWindowVisible(window) && gui::WindowText(window) == L"Vantrel") {
                q.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&query));
    return query.found;
}

// The texts of the lines of the category's files in the folder, without their time of day.
std::vector<std::string> Records(const fs::path& log, const std::string& category) {
    std::vector<std::string> records;
    if (!fs::is_directory(log)) {
        return records;
    }
    for (const auto& entry : fs::directory_iterator(log)) {
        if (entry.path().extension() != "." + category) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            const auto tab = line.find('\t');
            records.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
        }
    }
    return records;
}

std::vector<fs::path> DumpsIn(const fs::path& folder) {
    std::vector<fs::path> dumps;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".dmp") {
            dumps.push_back(entry.path());
        }
    }
    return dumps;
}

// A thread of the program's own making: one that starts at address 0.
DWORD FaultOnANewThread(HANDLE process, HWND) {
    DWORD threadId = 0;
    const Orvo::ScopedHandle thread(CreateRemoteThread(process, nullptr, 0, nullptr, nullptr, 0, &threadId));
    return thread ? threadId : 0;
}

// Where the process's thread is when it waits for its next message: in the system call of
// NtUserGetMessage, whose stub is short. Found by the stub's offset in this process's own copy.
std::pair<DWORD64, DWORD64> WaitForMessageStub(HANDLE process) {
    const HMODULE own = GetModuleHandleW(L"win32u.dll");
    const auto stub = own != nullptr ? reinterpret_cast<DWORD64>(GetProcAddress(own, "NtUserGetMessage")) : 0;
    HMODULE modules[512];
    DWORD needed = 0;
    if (stub == 0 || !K32EnumProcessModules(process, modules, sizeof modules, &needed)) {
        return {0, 0};
    }
    for (DWORD i = 0; i < std::min<DWORD>(needed / sizeof(HMODULE), 512); ++i) {
        wchar_t name[MAX_PATH] = {};
        MODULEINFO info{};
        if (K32GetModuleBaseNameW(process, modules[i], name, MAX_PATH) &&
            _wcsicmp(name, L"win32u.dll") == 0 &&
            K32GetModuleInformation(process, modules[i], &info, sizeof info)) {
            const DWORD64 at =
                reinterpret_cast<DWORD64>(info.lpBaseOfDll) + (stub - reinterpret_cast<DWORD64>(own));
            return {at, at + 0x20};
        }
    }
    return {0, 0};
}

// The user-interface thread, made to call address 0 once it comes back from waiting for a message.
// Only there: stopped in another system call, one that may be calling back into the thread, a
// changed return takes the thread somewhere it never comes back from, and the process hangs.
DWORD FaultOnTheUserInterfaceThread(HANDLE process, HWND main) {
    const DWORD threadId = GetWindowThreadProcessId(main, nullptr);
    const Orvo::ScopedHandle thread(OpenThread(THREAD_ALL_ACCESS, FALSE, threadId));
    const auto [waitBegin, waitEnd] = WaitForMessageStub(process);
    if (!thread || waitBegin == 0) {
        return 0;
    }
    CONTEXT context{};
    bool waiting = false;
    for (int attempt = 0; attempt < 500 && !waiting; ++attempt) {
        if (SuspendThread(thread.Get()) == static_cast<DWORD>(-1)) {
            return 0;
        }
        context = CONTEXT{};
        context.ContextFlags = CONTEXT_FULL;
        waiting = GetThreadContext(thread.Get(), &context) != FALSE && context.Rip >= waitBegin &&
                  context.Rip < waitEnd;
        if (!waiting) {
            ResumeThread(thread.Get());
            Sleep(10);
        }
    }
    if (!waiting) {
        return 0;
    }
    // As a call would: the return address on the stack, then the jump.
    context.Rsp -= sizeof context.Rip;
    bool diverted = WriteProcessMemory(process, reinterpret_cast<void*>(context.Rsp), &context.Rip,
                                       sizeof context.Rip, nullptr) != FALSE;
    context.Rip = 0;
    diverted = diverted && SetThreadContext(thread.Get(), &context) != FALSE;
    ResumeThread(thread.Get());
    PostMessageW(main, WM_NULL, 0, 0);
    return diverted ? threadId : 0;
}

struct FaultCase {
    const char* name;
    DWORD (*fault)(HANDLE process, HWND main);
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgramCrash : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ProgramCrash, LeavesAReadableDumpBesideTheProgramAndItsRecordsInTheWorkingFolder) {
    const gui::TempFolder root;
    const fs::path program = root.Path() / "Program";
    const fs::path work = root.Path() / "Work";
    fs::create_directories(program);
    fs::create_directories(work);
    fs::copy_file(VANTREL_EXE, program / "Vantrel.exe");

    const gui::Process vantrel(program / "Vantrel.exe", L"", work);
    ASSERT_TRUE(vantrel.Started());
    HWND main = nullptr;
    ASSERT_TRUE(gui::WaitUntil([&] { return (main = FindMainDialog(vantrel.Id())) != nullptr; }));
    WaitForInputIdle(vantrel.Handle(), static_cast<DWORD>(gui::kDefaultTimeout.count()));

    const DWORD faulting = GetParam().fault(vantrel.Handle(), main);
    ASSERT_NE(faulting, 0u);
    const auto exitCode = vantrel.WaitForExit(kEndsWithin);
    ASSERT_TRUE(exitCode.has_value()) << "did not end within the bound";
    EXPECT_EQ(*exitCode, kAccessViolation) << std::hex << *exitCode;

    const auto dumps = DumpsIn(root.Path());
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps.front().parent_path(), program);
    const std::regex name("Vantrel\\.exe_" + std::to_string(faulting) +
                          R"(_\d{8}_\d{6}(0|[1-9]\d{0,2})\.dmp)");
    EXPECT_TRUE(std::regex_match(dumps.front().filename().string(), name)) << dumps.front().filename();
    const auto facts = crash_test::ReadMiniDump(dumps.front());
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->exceptionCode, kAccessViolation) << std::hex << facts->exceptionCode;
    EXPECT_EQ(facts->exceptionThread, faulting);
    EXPECT_TRUE(facts->threads.contains(faulting));
    // The reader refuses what is not a whole dump: a copy cut short inside its stream directory.
    {
        const fs::path cut = root.Path() / "cut.dmp";
        fs::copy_file(dumps.front(), cut);
        fs::resize_file(cut, 40);
        EXPECT_FALSE(crash_test::ReadMiniDump(cut).has_value());
    }

    EXPECT_EQ(Records(work / "Log", "alaram"), std::vector<std::string>{"Orvo::MiniDumper::WriteMiniDump"});
    EXPECT_EQ(Records(work / "Log", "error"),
              (std::vector<std::string>{
                  "CVantrelDlg::LoadShortCutList Load Failed CFG. Vantrel.xml",
                  "Orvo::MiniDumper::Log [EXCEPTION_WITH_INFO : invalid parameter count[2]]"}));
    EXPECT_FALSE(fs::exists(program / "Log"));
}

INSTANTIATE_TEST_SUITE_P(Faults, ProgramCrash,
                         ::testing::Values(FaultCase{"ANewThread", FaultOnANewThread},
                                           FaultCase{"TheUserInterfaceThread",
                                                     FaultOnTheUserInterfaceThread}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
