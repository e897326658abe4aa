#pragma once

// A polling routine on a thread of its own: the thread calls Run() over and over until it is asked
// to stop.

#include <windows.h>

#include <atomic>

namespace Orvo {

class Thread {
public:
    Thread();
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Stops the thread and waits for it (unless called on the thread itself), then releases it.
    virtual void Close();
    virtual void RequestStop();

    // 0 until the thread has been created.
    DWORD ThreadId() const { return threadId; }

protected:
    virtual void Run() = 0;
    virtual void OnBegin() {}
    virtual void OnEnd() { Close(); }

    // Starts the thread; false when the system refuses, and the thread then stays unset.
    bool Start();

    static DWORD WINAPI ThreadProc(LPVOID param);

    // Read by other threads (whether the thread still runs) while its owner releases it.
    std::atomic<HANDLE> thread;
    HANDLE stopEvent;
    DWORD threadId;
};

} // namespace Orvo
