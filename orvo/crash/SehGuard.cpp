#include "orvo/CrashHandler.h"
#include "orvo/Seh.h"

#include <setjmp.h>

#include <atomic>
#include <cstring>

namespace Orvo {

namespace {

// What the filter needs to resume a guarded thread: the registers saved where the guard was set.
struct Guard {
    jmp_buf resume;
    DWORD code = 0;
};

// The guard of each thread, in a system TLS slot: the filter may run with almost no stack left, and
// the compiler's own thread-local storage may allocate on first use.
std::atomic<DWORD> guardSlot{TLS_OUT_OF_INDEXES};

Guard* CurrentGuard() {
    const DWORD slot = guardSlot.load();
    return slot == TLS_OUT_OF_INDEXES ? nullptr : static_cast<Guard*>(TlsGetValue(slot));
}

// Wine continues a raised STATUS_INVALID_HANDLE right after the vectored handlers, so neither a frame
// handler nor the top-level filter ever sees it; the program raises that code for its own consistency
// checks. On a guarded thread it is taken here instead.
LONG WINAPI TakeInvalidHandle(EXCEPTION_POINTERS* pointers) {
    if (pointers->ExceptionRecord->ExceptionCode == STATUS_INVALID_HANDLE && SeTranslator(pointers)) {
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

DWORD GuardSlot() {
    DWORD slot = guardSlot.load();
    if (slot != TLS_OUT_OF_INDEXES) {
        return slot;
    }
    const DWORD fresh = TlsAlloc();
    if (!guardSlot.compare_exchange_strong(slot, fresh)) {
        TlsFree(fresh);
        return slot;
    }
    if (fresh != TLS_OUT_OF_INDEXES) {
        AddVectoredExceptionHandler(0, TakeInvalidHandle);
    }
    return fresh;
}

M128A Float128(const SETJMP_FLOAT128& saved) {
    M128A value;
    std::memcpy(&value, &saved, sizeof value);
    return value;
}

// The thread continues as if the guard's _setjmp had returned 1.
void ResumeAt(const Guard& guard, CONTEXT& context) {
    _JUMP_BUFFER saved;
    std::memcpy(&saved, &guard.resume, sizeof saved);
    context.Rbx = saved.Rbx;
    context.Rsp = saved.Rsp;
    context.Rbp = saved.Rbp;
    context.Rsi = saved.Rsi;
    context.Rdi = saved.Rdi;
    context.R12 = saved.R12;
    context.R13 = saved.R13;
    context.R14 = saved.R14;
    context.R15 = saved.R15;
    context.Rip = saved.Rip;
    context.Rax = 1;
    context.MxCsr = saved.MxCsr;
    context.FltSave.MxCsr = saved.MxCsr;
    context.FltSave.ControlWord = saved.FpCsr;
    context.Xmm6 = Float128(saved.Xmm6);
    context.Xmm7 = Float128(saved.Xmm7);
    context.Xmm8 = Float128(saved.Xmm8);
    context.Xmm9 = Float128(saved.Xmm9);
    context.Xmm10 = Float128(saved.Xmm10);
    context.Xmm11 = Float128(saved.Xmm11);
    context.Xmm12 = Float128(saved.Xmm12);
    context.Xmm13 = Float128(saved.Xmm13);
    context.Xmm14 = Float128(saved.Xmm14);
    context.Xmm15 = Float128(saved.Xmm15);
}

// g++ raises this code for a C++ exception; one that nobody caught is not a structured exception.
constexpr DWORD kGccThrow = 0x20474343;

} // namespace

namespace _private {

std::optional<Seh> CatchSeh(void (*routine)(void*), void* context) {
    const DWORD slot = GuardSlot();
    if (slot == TLS_OUT_OF_INDEXES) {
        routine(context);
        return std::nullopt;
    }
    Guard guard;
    void* const outer = TlsGetValue(slot);
    if (_setjmp(guard.resume, nullptr) != 0) {
        TlsSetValue(slot, outer);
        return Seh{guard.code};
    }
    TlsSetValue(slot, &guard);
    routine(context);
    TlsSetValue(slot, outer);
    return std::nullopt;
}

} // namespace _private

bool SeTranslator(EXCEPTION_POINTERS* pointers) {
    if (pointers == nullptr || pointers->ExceptionRecord == nullptr || pointers->ContextRecord == nullptr ||
        pointers->ExceptionRecord->ExceptionCode == kGccThrow) {
        return false;
    }
    Guard* guard = CurrentGuard();
    if (guard == nullptr) {
        return false;
    }
    HandleException(pointers);
    guard->code = pointers->ExceptionRecord->ExceptionCode;
    ResumeAt(*guard, *pointers->ContextRecord);
    return true;
}

} // namespace Orvo
