// The thread base: one polling routine on a thread of its own.

#include "orvo/Thread.h"

#include "orvo/Seh.h"

#include <malloc.h>

namespace Orvo {

Thread::Thread()
    : thread(INVALID_HANDLE_VALUE), stopEvent(CreateEventA(nullptr, FALSE, FALSE, nullptr)), threadId(0) {}

Thread::~Thread() {
    if (stopEvent != nullptr) {
        CloseHandle(stopEvent);
    }
}

bool Thread::Start() {
    // A thread that could never be told to stop is not started.
    if (stopEvent == nullptr) {
        return false;
    }
    // Created suspended, so that the routine never sees its own handle or id still unset.
    HANDLE created = CreateThread(nullptr, 0, &Thread::ThreadProc, this, CREATE_SUSPENDED, &threadId);
    // The system answers null on failure; the thread then stays unset, and nobody waits for it.
    if (created == nullptr) {
        threadId = 0;
        return false;
    }
    thread = created;
    ResumeThread(created);
    return true;
}

void Thread::Close() {
    HANDLE running = thread;
    if (running == INVALID_HANDLE_VALUE) {
        return;
    }
    if (GetCurrentThreadId() != threadId) {
        RequestStop();
        WaitForSingleObject(running, INFINITE);
    }
    CloseHandle(running);
    thread = INVALID_HANDLE_VALUE;
}

void Thread::RequestStop() {
    SetEvent(stopEvent);
}

DWORD WINAPI Thread::ThreadProc(LPVOID param) {
    auto* self = static_cast<Thread*>(param);
    // A structured exception ends the routine with its dump written; the process goes on.
    const auto seh = CatchSeh([self] {
        self->OnBegin();
        while (WaitForSingleObject(self->stopEvent, 0) != WAIT_OBJECT_0) {
            self->Run();
        }
        self->OnEnd();
    });
    if (seh && seh->code == STATUS_STACK_OVERFLOW) {
        _resetstkoflw();
    }
    return 1;
}

} // namespace Orvo
