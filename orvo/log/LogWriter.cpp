// The log writer: its polling thread, the two queues with their hand-over, and the dated files.

#include "LogWriter.h"

#include "CrashHandler.h"
#include "Directory.h"
#include "FileUtil.h"
#include "Log.h"

#include <memory>

namespace Orvo {

LogWriter::LogWriter() : current(0), passes(0), drainingThread(0), writingOwnLine(false) {
    InitializeCriticalSection(&locks[0]);
    InitializeCriticalSection(&locks[1]);
    const std::string& setting = Directory::LogDirectorySetting();
    if (Directory::CreateDirectoryTree("\\")) {
        logDirectory = setting;
    }
    // The process's pure-call and invalid-parameter handlers. Structured exceptions on a thread are
    // caught where Orvo::Thread's routine sets its guard, not by a translator of this thread.
    InstallRuntimeHandlers();
    Start();
}

LogWriter::~LogWriter() {
    // Stop and join the thread only; the files are closed by the thread's own end.
    Thread::Close();
    Run();
    DeleteCriticalSection(&locks[1]);
    DeleteCriticalSection(&locks[0]);
}

bool LogWriter::AddCategory(const std::string& prefix, const std::string& name, unsigned id, int period) {
    if (categories.contains(id)) {
        RaiseException(STATUS_INVALID_HANDLE, 0, 0, nullptr);
        return false;
    }
    categories[id] = LogFileState{prefix, name, period, nullptr, &logDirectory, {}};
    return true;
}

bool LogWriter::Push(LOG_DATA* data) {
    // Without a running thread nobody would ever write the line: refuse it rather than keep it.
    if (thread == INVALID_HANDLE_VALUE) {
        return false;
    }
    if (GetCurrentThreadId() == drainingThread) {
        if (writingOwnLine) {
            return false;
        }
        ownLines.insert(data);
    }
    const unsigned producer = 1 - current;
    EnterCriticalSection(&locks[producer]);
    queues[producer].Push(data);
    LeaveCriticalSection(&locks[producer]);
    return true;
}

void LogWriter::Close() {
    for (auto& [id, state] : categories) {
        if (state.file != nullptr) {
            std::fclose(state.file);
            state.file = nullptr;
            state.path.clear();
        }
    }
}

void LogWriter::Run() {
    drainingThread = GetCurrentThreadId();
    LOG_DATA* taken = nullptr;
    while (TakeNext(taken)) {
        const std::unique_ptr<LOG_DATA> line(taken);
        const auto category = categories.find(line->level);
        if (category == categories.end()) {
            RaiseException(STATUS_INVALID_HANDLE, 0, 0, nullptr);
        } else {
            writingOwnLine = ownLines.erase(line.get()) != 0;
            WriteRecord(*line, category->second);
            writingOwnLine = false;
        }
    }
    ++passes;
    Sleep(1);
}

bool LogWriter::WaitForQueuedLines(DWORD timeout) {
    if (GetCurrentThreadId() == threadId) {
        return false;
    }
    // A pass may have found the queues empty just before the caller's lines arrived; the pass after it
    // started later and drains them.
    const unsigned start = passes;
    const DWORD begun = GetTickCount();
    while (passes - start < 2) {
        const HANDLE running = thread;
        if (running == INVALID_HANDLE_VALUE || WaitForSingleObject(running, 0) != WAIT_TIMEOUT ||
            GetTickCount() - begun >= timeout) {
            return false;
        }
        Sleep(1);
    }
    return true;
}

bool LogWriter::TakeNext(LOG_DATA*& out) {
    const unsigned consumer = current;
    EnterCriticalSection(&locks[consumer]);
    bool taken = false;
    if (!queues[consumer].Empty()) {
        out = queues[consumer].Front();
        queues[consumer].Pop();
        taken = true;
    } else {
        // Swap the roles, always taking the locks in the same order.
        EnterCriticalSection(&locks[0]);
        EnterCriticalSection(&locks[1]);
        current = static_cast<unsigned char>(1 - consumer);
        LeaveCriticalSection(&locks[1]);
        LeaveCriticalSection(&locks[0]);
        const unsigned next = 1 - consumer;
        EnterCriticalSection(&locks[next]);
        if (!queues[next].Empty()) {
            out = queues[next].Front();
            queues[next].Pop();
            taken = true;
        }
        LeaveCriticalSection(&locks[next]);
    }
    LeaveCriticalSection(&locks[consumer]);
    return taken;
}

bool LogWriter::OpenFile(const SYSTEMTIME& time, LogFileState& state) {
    char path[MAX_PATH];
    const char* directory = state.directory->c_str();
    const char* prefix = state.prefix.c_str();
    const char* name = state.name.c_str();
    int length = 0;
    switch (state.period) {
    case 1:
        length = std::snprintf(path, sizeof(path), "%s\\%s_%04d%02d%02d_%02d%02d%02d_%03d.%s", directory,
                               prefix, time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute,
                               time.wSecond, time.wMilliseconds, name);
        break;
    case 2:
        length = std::snprintf(path, sizeof(path), "%s\\%s_%04d%02d%02d_%02d%02d.%s", directory, prefix,
                               time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, name);
        break;
    case 4:
        length = std::snprintf(path, sizeof(path), "%s\\%s_%04d%02d%02d_%02d.%s", directory, prefix,
                               time.wYear, time.wMonth, time.wDay, time.wHour, name);
        break;
    case 8:
        length = std::snprintf(path, sizeof(path), "%s\\%s_%04d%02d%02d.%s", directory, prefix, time.wYear,
                               time.wMonth, time.wDay, name);
        break;
    default:
        RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr);
        return false;
    }
    // A cut path would name another file: the line cannot be written.
    if (length < 0 || length >= static_cast<int>(sizeof(path))) {
        LogInfo log;
        log.Print("%s Path too long [%s]", "Orvo::LogWriter::OpenFile", path);
        return false;
    }
    state.file = FileUtil::Open(path);
    if (state.file == nullptr) {
        return false;
    }
    state.path = path;
    return true;
}

void LogWriter::WriteRecord(const LOG_DATA& line, LogFileState& state) {
    if (!OpenFile(line.time, state)) {
        return;
    }
    if ((line.flags & 2) != 0) {
        std::fprintf(state.file, "%02d:%02d:%02d,%03d\t%s\n", line.time.wHour, line.time.wMinute,
                     line.time.wSecond, line.time.wMilliseconds, line.text.c_str());
    } else {
        std::fprintf(state.file, "%s\n", line.text.c_str());
    }
    // A flush that fails loses this line only; the next line opens its file afresh.
    std::fflush(state.file);
    std::fclose(state.file);
    state.file = nullptr;
    state.path.clear();
}

} // namespace Orvo
