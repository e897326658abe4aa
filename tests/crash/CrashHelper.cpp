// A program that fails on purpose, one way per mode, so that tests can watch what the crash handling
// leaves behind: crash_helper MODE [ARGUMENTS]. Its exit code tells a failed precondition (values
// from 100 up) from the exception that ended it.

#include "orvo/CrashHandler.h"
#include "orvo/Log.h"
#include "orvo/LogData.h"
#include "orvo/LogWriter.h"
#include "orvo/ScopedOwners.h"
#include "orvo/Seh.h"
#include "orvo/Thread.h"

#include <windows.h>

#include <malloc.h>
#include <stdlib.h>
#include <string.h>
#include <tlhelp32.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// Outside the anonymous namespace and out of the compiler's sight, so that the call in the constructor
// stays a virtual call to the pure function.
namespace pure_call {
struct Base;
__attribute__((noinline)) void CallPure(Base* base);

struct Base {
    Base() { CallPure(this); }
    virtual ~Base() = default;
    virtual void Pure() = 0;
};

Base* volatile called = nullptr;

void CallPure(Base* base) {
    called = base;
    called->Pure();
}
struct Derived : Base {
    void Pure() override {}
};

} // namespace pure_call

namespace {

enum Failure : int {
    kUnknownMode = 100,
    kInstalledTooEarly,
    kFilterReplaced,
    kHandlerNotInstalled,
    kNoWriterThread,
    kWrongThreadResult,
    kThreadNotCaught,
    kNotCaught,
    kNoFramesToTrample,
};

// Stands in for the application object: the crash handlers must be installed after it.
struct ApplicationStandIn {
    ApplicationStandIn() : errorModeWhenBuilt(GetErrorMode()) {}
    UINT errorModeWhenBuilt;
};
const ApplicationStandIn application __attribute__((init_priority(Orvo::kApplicationInitPriority)));

void StartLogging() {
    Orvo::LogInfo().Print("%s", "crash_helper started");
}

// The id of the thread that faults, for the test to find in the dump's name.
void Announce(DWORD threadId) {
    std::ofstream("faulting-thread.txt") << threadId;
}

[[noreturn]] void AccessViolation() {
    *static_cast<volatile int*>(nullptr) = 1;
    abort();
}

// Frames of a page each, every one alive until the one below it returns.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
int Overflow(int depth) {
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    return Overflow(depth + 1) + frame[0];
}
#pragma GCC diagnostic pop

int Overflow() {
    return Overflow(0);
}

std::set<DWORD> ThreadsOfThisProcess() {
    std::set<DWORD> threads;
    const Orvo::ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot.Get(), &entry); more;
         more = Thread32Next(snapshot.Get(), &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) {
            threads.insert(entry.th32ThreadID);
        }
    }
    return threads;
}

LONG WINAPI OtherFilter(EXCEPTION_POINTERS*) {
    std::puts("the other filter ran");
    std::fflush(stdout);
    ExitProcess(kFilterReplaced);
}

using SetFilterFunction = LPTOP_LEVEL_EXCEPTION_FILTER(WINAPI*)(LPTOP_LEVEL_EXCEPTION_FILTER);

SetFilterFunction SetFilterOf(const char* module) {
    return reinterpret_cast<SetFilterFunction>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleA(module), "SetUnhandledExceptionFilter")));
}

// Every way of reaching the system function is void; the fault that follows still meets our filter.
// What a long text copied over the stack does to the registration records the system keeps there for
// its own frames: their handlers become the text.
int TrampleFramesThenFault() {
    StartLogging();
    Announce(GetCurrentThreadId());
    NT_TIB* tib = nullptr;
    // As NtCurrentTeb reads it; GCC 12 takes that inline function's read for an access outside an array.
    asm("movq %%gs:0x30, %0" : "=r"(tib));
    auto* record = tib->ExceptionList;
    if (record == nullptr || reinterpret_cast<ULONG_PTR>(record) == ~ULONG_PTR{0}) {
        return kNoFramesToTrample;
    }
    for (; record != nullptr && reinterpret_cast<ULONG_PTR>(record) != ~ULONG_PTR{0}; record = record->Next) {
        record->Handler = reinterpret_cast<PEXCEPTION_ROUTINE>(0x006E006E006E006EULL);
    }
    AccessViolation();
}

int ReplaceFilterThenFault() {
    if (SetUnhandledExceptionFilter(OtherFilter) != nullptr) {
        return kFilterReplaced;
    }
    for (const char* module : {"kernel32.dll", "kernelbase.dll"}) {
        const SetFilterFunction setFilter = SetFilterOf(module);
        if (setFilter != nullptr && setFilter(OtherFilter) != nullptr) {
            return kFilterReplaced;
        }
    }
    Announce(GetCurrentThreadId());
    AccessViolation();
}

int RaiseChosen(int argc, char** argv) {
    const DWORD code = argc > 2 ? std::strtoul(argv[2], nullptr, 16) : 0xE0000001;
    const DWORD count = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 0;
    const std::string text = argc > 4 ? argv[4] : "";
    // "long" stands for a text larger than any record holds.
    const std::string message = text == "long" ? std::string(20000, 'x') : text;
    std::vector<ULONG_PTR> parameters(count, 0);
    if (count > 0) {
        // "unreadable" stands for a text pointer that points nowhere.
        parameters[0] = text == "unreadable" ? 1 : reinterpret_cast<ULONG_PTR>(message.c_str());
    }
    if (count > 2) {
        parameters[1] = static_cast<ULONG_PTR>(-7);
        parameters[2] = 42;
    }
    Announce(GetCurrentThreadId());
    RaiseException(code, 0, count, parameters.data());
    return 0;
}

// Wine's msvcrt never calls the handler for a bad parameter: what can be shown is that the handler is
// the process's one, and what it does when the run time calls it.
int InvalidParameter() {
    const _invalid_parameter_handler installed = _set_invalid_parameter_handler(nullptr);
    _set_invalid_parameter_handler(installed);
    if (installed != Orvo::InvalidParameterHandler) {
        return kHandlerNotInstalled;
    }
    Announce(GetCurrentThreadId());
    char small[2];
    const errno_t result = strcpy_s(small, sizeof small, "too long for it");
    std::printf("strcpy_s came back with %d: the run time did not call the handler\n", result);
    std::fflush(stdout);
    installed(L"strcpy_s", L"strcpy_s", L"string.h", 0, 0);
    return 0;
}

// A queued line of a category the writer does not know: the writer thread raises and its routine ends;
// the process goes on. The records of the dump are written when the log goes down at exit.
int FaultOnWriterThread() {
    const std::set<DWORD> before = ThreadsOfThisProcess();
    StartLogging();
    std::vector<DWORD> started;
    for (DWORD id : ThreadsOfThisProcess()) {
        if (!before.contains(id)) {
            started.push_back(id);
        }
    }
    if (started.size() != 1) {
        return kNoWriterThread;
    }
    const Orvo::ScopedHandle writer(
        OpenThread(SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, started.front()));
    Announce(started.front());
    SYSTEMTIME now;
    GetLocalTime(&now);
    Orvo::LogWriter::Instance()->Push(new Orvo::LOG_DATA{-1, 99, "ERROR", "of no category", now});
    // No bound of its own: a dump takes seconds under load, and the test bounds the whole run.
    WaitForSingleObject(writer.Get(), INFINITE);
    DWORD result = 0;
    GetExitCodeThread(writer.Get(), &result);
    if (result != 1) {
        return kWrongThreadResult;
    }
    std::puts("the writer thread ended, the process goes on");
    Orvo::LogInfo().Print("%s", "crash_helper still running");
    return 0;
}

// A thread of the library that faults in its routine, released together with others.
class FaultingThread : public Orvo::Thread {
public:
    FaultingThread(HANDLE release, std::function<void()> routine) : go(release), fault(std::move(routine)) {
        Start();
    }
    ~FaultingThread() override { Close(); }
    HANDLE Handle() const { return thread; }

protected:
    void Run() override {
        WaitForSingleObject(go, INFINITE);
        fault();
    }

private:
    HANDLE go;
    std::function<void()> fault;
};

int FaultOnLibraryThreads() {
    StartLogging();
    const Orvo::ScopedHandle go(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    FaultingThread violating(go.Get(), [] { AccessViolation(); });
    FaultingThread overflowing(go.Get(), [] { Overflow(); });
    SetEvent(go.Get());
    for (const FaultingThread* thread : {&violating, &overflowing}) {
        DWORD result = 0;
        // Each dump waits for the other's, seconds apiece under load; the test bounds the run.
        if (WaitForSingleObject(thread->Handle(), INFINITE) != WAIT_OBJECT_0 ||
            !GetExitCodeThread(thread->Handle(), &result) || result != 1) {
            return kThreadNotCaught;
        }
    }
    std::puts("both threads ended, the process goes on");
    return 0;
}

// With the stack guard restored, the same thread overflows and is caught once more.
int OverflowTwice() {
    StartLogging();
    for (int round = 0; round < 2; ++round) {
        const auto seh = Orvo::CatchSeh([] { Overflow(); });
        if (!seh || seh->code != STATUS_STACK_OVERFLOW) {
            return kNotCaught;
        }
        _resetstkoflw();
    }
    return 0;
}

// A thread of no guard runs out of stack: the process ends with the overflow's dump, written by a
// thread of its own.
int OverflowOnAnotherThread() {
    StartLogging();
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void*) -> DWORD {
            Announce(GetCurrentThreadId());
            return static_cast<DWORD>(Overflow());
        },
        nullptr, 0, nullptr);
    // The crash path ends the process; until then this thread waits.
    WaitForSingleObject(thread, INFINITE);
    return kNotCaught;
}

// Two threads of no guard fail at once: the process ends only after both dumps are written.
int TwoThreadsFail() {
    StartLogging();
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    auto fault = [](void* event) -> DWORD {
        WaitForSingleObject(static_cast<HANDLE>(event), INFINITE);
        AccessViolation();
    };
    HANDLE first = CreateThread(nullptr, 0, fault, go, 0, nullptr);
    HANDLE second = CreateThread(nullptr, 0, fault, go, 0, nullptr);
    SetEvent(go);
    // The crash path ends the process once both dumps are written; until then the main thread waits.
    WaitForSingleObject(first, INFINITE);
    WaitForSingleObject(second, INFINITE);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (application.errorModeWhenBuilt == 0x8003 || GetErrorMode() != 0x8003) {
        return kInstalledTooEarly;
    }
    const std::string mode = argc > 1 ? argv[1] : "";
    const std::map<std::string, std::function<int()>> modes{
        {"start-up", [] { return 0; }},
        {"access-violation",
         [] {
             StartLogging();
             Announce(GetCurrentThreadId());
             AccessViolation();
             return 0;
         }},
        {"raise",
         [&] {
             StartLogging();
             return RaiseChosen(argc, argv);
         }},
        {"thread-stack-overflow", OverflowOnAnotherThread},
        {"stack-overflow",
         [] {
             StartLogging();
             Announce(GetCurrentThreadId());
             return Overflow();
         }},
        {"pure-virtual",
         [] {
             StartLogging();
             Announce(GetCurrentThreadId());
             const pure_call::Derived derived;
             return 0;
         }},
        {"invalid-parameter",
         [] {
             StartLogging();
             return InvalidParameter();
         }},
        {"trampled-frames", TrampleFramesThenFault},
        {"replace-filter",
         [] {
             StartLogging();
             return ReplaceFilterThenFault();
         }},
        {"writer-thread", FaultOnWriterThread},
        {"library-threads", FaultOnLibraryThreads},
        {"overflow-twice", OverflowTwice},

        {"two-threads", TwoThreadsFail},
    };
    const auto found = modes.find(mode);
    return found != modes.end() ? found->second() : kUnknownMode;
}
