#pragma once

// Writes one minidump file beside the program through the system's debugging help library, looked up
// at run time, and logs what the exception carried.

#include <windows.h>

#include <dbghelp.h>

#include <string>

namespace Orvo {

class MiniDumper {
public:
    MiniDumper() = default;
    MiniDumper(const MiniDumper&) = delete;
    MiniDumper& operator=(const MiniDumper&) = delete;

    // User-defined streams to add to every dump; none here.
    virtual MINIDUMP_USER_STREAM_INFORMATION* GetUserStreamInfo() { return nullptr; }
    virtual ~MiniDumper() = default;

    // One dump file named after the program, the calling thread and the local time; true on success.
    // Concurrent calls are taken one after the other.
    bool WriteMiniDump(EXCEPTION_POINTERS* pointers, DWORD faultingThreadId);
    // The error record about the exception's parameters.
    void Log(EXCEPTION_POINTERS* pointers);

    // The module name, "_", the thread id, "_", the local time to the millisecond (the milliseconds
    // without leading zeros), ".dmp".
    static std::string DumpFileName(const std::string& moduleName, DWORD threadId, const SYSTEMTIME& time);

private:
    std::string dumpPath;
    std::string dumpDirectory;
    std::string moduleName;
};

} // namespace Orvo
