#include "orvo/CrashHandler.h"

#include "orvo/LogManager.h"
#include "orvo/MiniDumper.h"
#include "orvo/Seh.h"

#include <process.h>
#include <stdlib.h>

#include <array>
#include <atomic>

namespace Orvo {

namespace {

// The records of a dump are only queued; the process may end right after it.
constexpr DWORD kLogDrainMilliseconds = 1000;
// Once one failing thread lets the system end the process, a dump another thread is still writing is
// lost: each waits this long for the others.
constexpr DWORD kOtherDumpsMilliseconds = 30000;

// The threads on their way through the filter now. A thread that fails again on its way is there
// already and does not wait for itself; past the last slot, a thread is not waited for.
std::array<std::atomic<DWORD>, 64> threadsDumping{};

// The slot taken for this thread, or null when it holds one already or none is free.
std::atomic<DWORD>* EnterDumping(DWORD self) {
    for (auto& slot : threadsDumping) {
        if (slot == self) {
            return nullptr;
        }
    }
    for (auto& slot : threadsDumping) {
        DWORD free = 0;
        if (slot.compare_exchange_strong(free, self)) {
            return &slot;
        }
    }
    return nullptr;
}

bool OthersDumping(DWORD self) {
    for (const auto& slot : threadsDumping) {
        const DWORD id = slot;
        if (id != 0 && id != self) {
            return true;
        }
    }
    return false;
}

MiniDumper& Dumper() {
    static MiniDumper dumper;
    return dumper;
}

void Dump(EXCEPTION_POINTERS* pointers, DWORD faultingThreadId) {
    Dumper().WriteMiniDump(pointers, faultingThreadId);
    LogManager::WaitForQueuedRecords(kLogDrainMilliseconds);
}

void WaitForOtherDumps(DWORD self) {
    const DWORD begun = GetTickCount();
    while (OthersDumping(self) && GetTickCount() - begun < kOtherDumpsMilliseconds) {
        Sleep(1);
    }
}

struct DumpRequest {
    EXCEPTION_POINTERS* pointers;
    DWORD faultingThreadId;
};

unsigned __stdcall DumpThreadProc(void* argument) {
    const auto* request = static_cast<const DumpRequest*>(argument);
    Dump(request->pointers, request->faultingThreadId);
    return 0;
}

[[noreturn]] void RaiseWithInfo(const char* text) {
    const ULONG_PTR parameters[3] = {reinterpret_cast<ULONG_PTR>(text), 0, 0};
    RaiseException(EXCEPTION_WITH_INFO, 0, 3, parameters);
    // RaiseException only comes back when a handler continued it; the caller has nothing to go on with.
    abort();
}

} // namespace

void InstallCrashHandlers() {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(ExceptionFilter);
    LockUnhandledExceptionFilter();
    WatchForTrampledFrames();
}

void HandleException(EXCEPTION_POINTERS* pointers) {
    if (pointers != nullptr && pointers->ExceptionRecord != nullptr &&
        pointers->ExceptionRecord->ExceptionCode == STATUS_STACK_OVERFLOW) {
        // The faulting thread has a few kilobytes of stack left: it does nothing but hand over.
        DumpRequest request{pointers, GetCurrentThreadId()};
        const auto thread = _beginthreadex(nullptr, 0, DumpThreadProc, &request, 0, nullptr);
        if (thread != 0) {
            WaitForSingleObject(reinterpret_cast<HANDLE>(thread), INFINITE);
            CloseHandle(reinterpret_cast<HANDLE>(thread));
        }
        return;
    }
    Dump(pointers, GetCurrentThreadId());
}

LONG WINAPI ExceptionFilter(EXCEPTION_POINTERS* pointers) {
    if (SeTranslator(pointers)) {
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    const DWORD self = GetCurrentThreadId();
    std::atomic<DWORD>* const slot = EnterDumping(self);
    HandleException(pointers);
    if (slot != nullptr) {
        *slot = 0;
    }
    WaitForOtherDumps(self);
    return EXCEPTION_CONTINUE_SEARCH;
}

void InstallRuntimeHandlers() {
    _set_purecall_handler(PurecallHandler);
    _set_invalid_parameter_handler(InvalidParameterHandler);
}

void PurecallHandler() {
    RaiseWithInfo("PurecallHandler");
}

void InvalidParameterHandler(const wchar_t*, const wchar_t*, const wchar_t*, unsigned, std::uintptr_t) {
    RaiseWithInfo("InvalidParameterHandler");
}

} // namespace Orvo
