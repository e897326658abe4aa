#include "orvo/MiniDumper.h"

#include "orvo/CrashHandler.h"
#include "orvo/Directory.h"
#include "orvo/FileUtil.h"
#include "orvo/Log.h"
#include "orvo/ScopedOwners.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Orvo {

namespace {

using MiniDumpWriteDumpFunction = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE,
                                                PMINIDUMP_EXCEPTION_INFORMATION,
                                                PMINIDUMP_USER_STREAM_INFORMATION,
                                                PMINIDUMP_CALLBACK_INFORMATION);

// The system's text for an error code, as FormatMessageA gives it (empty when it has none).
class SystemMessage {
public:
    explicit SystemMessage(DWORD code) {
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code,
                       MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(&text), 0, nullptr);
    }
    ~SystemMessage() { LocalFree(text); }
    SystemMessage(const SystemMessage&) = delete;
    SystemMessage& operator=(const SystemMessage&) = delete;

    const char* Text() const { return text != nullptr ? text : ""; }

private:
    char* text = nullptr;
};

// Dumps of threads failing at the same time are written one after the other: they share the dumper's
// fields. A thread that fails again while writing its own dump gets no second one.
class DumpLock {
public:
    static DumpLock& Instance() {
        static DumpLock lock;
        return lock;
    }

    CRITICAL_SECTION section;
    // How many dumps the thread holding the section is inside of.
    int depth = 0;

private:
    DumpLock() { InitializeCriticalSection(&section); }
    ~DumpLock() { DeleteCriticalSection(&section); }
};

class DumpLockScope {
public:
    DumpLockScope() = default;
    ~DumpLockScope() { --dump.depth; }
    DumpLockScope(const DumpLockScope&) = delete;
    DumpLockScope& operator=(const DumpLockScope&) = delete;

    bool Entered() const { return entered; }

private:
    DumpLock& dump = DumpLock::Instance();
    const ScopedLock lock{dump.section};
    const bool entered = dump.depth++ == 0;
};

constexpr std::size_t kLogTextSize = 8192;

// The dump of this process in a new file at the path, closed again before this returns.
bool WriteDumpFile(MiniDumpWriteDumpFunction writeDump, const std::string& path,
                   MINIDUMP_EXCEPTION_INFORMATION* exception, MINIDUMP_USER_STREAM_INFORMATION* streams) {
    const ScopedHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const SystemMessage message(GetLastError());
        LogError().Print("DumpFile '%s' Create Failed (Error %s)", path.c_str(), message.Text());
        return false;
    }
    if (!writeDump(GetCurrentProcess(), GetCurrentProcessId(), file.Get(), MiniDumpNormal, exception, streams,
                   nullptr)) {
        const SystemMessage message(GetLastError());
        LogError().Print("DumpFile '%s' Save Failed (Error %s)", path.c_str(), message.Text());
        return false;
    }
    return true;
}

} // namespace

std::string MiniDumper::DumpFileName(const std::string& moduleName, DWORD threadId, const SYSTEMTIME& time) {
    std::array<char, 64> stamp;
    std::snprintf(stamp.data(), stamp.size(), "_%lu_%04d%02d%02d_%02d%02d%02d%d", threadId, time.wYear,
                  time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
    return moduleName + stamp.data() + ".dmp";
}

bool MiniDumper::WriteMiniDump(EXCEPTION_POINTERS* pointers, DWORD faultingThreadId) {
    LogAlarm().Print("%s", "Orvo::MiniDumper::WriteMiniDump");
    const DumpLockScope lock;
    if (!lock.Entered()) {
        return false;
    }

    moduleName = FileUtil::GetModuleName();
    dumpDirectory = Directory::GetModuleDir();

    HMODULE library = LoadLibraryA((dumpDirectory + "DBGHELP.DLL").c_str());
    if (library == nullptr) {
        library = LoadLibraryA("DBGHELP.DLL");
    }
    if (library == nullptr) {
        LogError().Print("DBGHELP.DLL is not find.");
        return false;
    }
    // Through the generic function type, as the address is of a function whose type only we know.
    const auto writeDump = reinterpret_cast<MiniDumpWriteDumpFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, "MiniDumpWriteDump")));
    if (writeDump == nullptr) {
        LogError().Print("DBGHELP.DLL is Old version.");
        return false;
    }

    SYSTEMTIME now;
    GetLocalTime(&now);
    dumpPath = dumpDirectory + DumpFileName(moduleName, GetCurrentThreadId(), now);
    MINIDUMP_EXCEPTION_INFORMATION exception{faultingThreadId, pointers, FALSE};
    if (!WriteDumpFile(writeDump, dumpPath, pointers != nullptr ? &exception : nullptr,
                       GetUserStreamInfo())) {
        return false;
    }
    Log(pointers);
    return true;
}

void MiniDumper::Log(EXCEPTION_POINTERS* pointers) {
    const EXCEPTION_RECORD* record = pointers != nullptr ? pointers->ExceptionRecord : nullptr;
    const DWORD count = record != nullptr ? record->NumberParameters : 0;
    std::array<char, kLogTextSize> text;
    if (count < 3) {
        std::snprintf(text.data(), text.size(), "EXCEPTION_WITH_INFO : invalid parameter count[%d]",
                      static_cast<int>(count));
    } else if (record->ExceptionCode == EXCEPTION_WITH_INFO) {
        const auto* message = reinterpret_cast<const char*>(record->ExceptionInformation[0]);
        // Read no further than the buffer could hold, whatever the raiser passed.
        const int length = message != nullptr ? static_cast<int>(strnlen(message, text.size())) : 0;
        std::snprintf(text.data(), text.size(), "EXCEPTION_WITH_INFO : msg[%.*s] arg1[%d] arg2[%d]", length,
                      message != nullptr ? message : "",
                      static_cast<std::int32_t>(record->ExceptionInformation[1]),
                      static_cast<std::int32_t>(record->ExceptionInformation[2]));
    } else {
        // Only the program's own exception carries a text; of any other, say what it is.
        std::snprintf(text.data(), text.size(), "exception code[0x%08lX] parameter count[%lu]",
                      record->ExceptionCode, count);
    }
    LogError().Print("%s [%s]", "Orvo::MiniDumper::Log", text.data());
}

} // namespace Orvo
