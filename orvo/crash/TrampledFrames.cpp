// Under Wine a thread's exception list holds registration records of the system's own frames, on the
// thread's stack. A stack overrun (a long text copied into a fixed buffer by a system call) overwrites
// them; the dispatcher then calls a "handler" made of that text, which faults again and again until the
// process dies without ever reaching the top-level filter: no dump and no record. Before the dispatcher
// walks such a list, the fault is taken here as the top-level filter would take it.

#include "orvo/CrashHandler.h"

namespace Orvo {

namespace {

// A longer list than any real one: a list that loops is broken too.
constexpr int kMostRecords = 256;

// The thread's information block, read as NtCurrentTeb does; GCC 12 takes that inline function's read
// of gs:0x30 for an access outside an array.
const NT_TIB* CurrentTib() {
    const NT_TIB* tib = nullptr;
    asm("movq %%gs:0x30, %0" : "=r"(tib));
    return tib;
}

bool IsCode(const void* address) {
    MEMORY_BASIC_INFORMATION region{};
    if (VirtualQuery(address, &region, sizeof region) != sizeof region) {
        return false;
    }
    constexpr DWORD kExecutable =
        PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    return region.State == MEM_COMMIT && region.Type == MEM_IMAGE && (region.Protect & kExecutable) != 0;
}

// A list ends at null or at the all-ones sentinel.
bool IsEnd(const EXCEPTION_REGISTRATION_RECORD* record) {
    return record == nullptr || reinterpret_cast<ULONG_PTR>(record) == ~ULONG_PTR{0};
}

bool ExceptionListIsIntact() {
    const NT_TIB* tib = CurrentTib();
    const auto low = reinterpret_cast<ULONG_PTR>(tib->StackLimit);
    const auto high = reinterpret_cast<ULONG_PTR>(tib->StackBase);
    const EXCEPTION_REGISTRATION_RECORD* record = tib->ExceptionList;
    for (int count = 0; !IsEnd(record); ++count, record = record->Next) {
        const auto at = reinterpret_cast<ULONG_PTR>(record);
        if (count == kMostRecords || at < low || at + sizeof *record > high || at % alignof(void*) != 0 ||
            !IsCode(reinterpret_cast<const void*>(record->Handler))) {
            return false;
        }
    }
    return true;
}

LONG WINAPI TakeFaultWithTrampledFrames(EXCEPTION_POINTERS* pointers) {
    if (ExceptionListIsIntact()) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    ExceptionFilter(pointers);
    TerminateProcess(GetCurrentProcess(), pointers->ExceptionRecord->ExceptionCode);
    return EXCEPTION_CONTINUE_SEARCH;
}

} // namespace

void WatchForTrampledFrames() {
    AddVectoredExceptionHandler(1, TakeFaultWithTrampledFrames);
}

} // namespace Orvo
