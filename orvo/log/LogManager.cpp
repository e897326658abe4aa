// The log manager: the fixed categories, the per-record switch, the time stamp and the hand-over to
// the writer.

#include "orvo/LogManager.h"

#include "orvo/FileUtil.h"
#include "orvo/LocalTime.h"
#include "orvo/Log.h"

#include <atomic>
#include <cstdlib>

namespace Orvo {

namespace {

// Owned through the exit-time handler registered when the manager is created.
LogManager* g_manager = nullptr;
bool g_destroyed = false;

constexpr int kAllFlags = -1;

// The admissions live outside the manager, so that they can still be asked while it is destroyed.
std::atomic<unsigned> g_admitted{0};
std::atomic<bool> g_exiting{false};
// The threads that drain the log once the exit has begun: the writer's own, and the exiting one.
std::atomic<DWORD> g_writerThread{0};
std::atomic<DWORD> g_exitingThread{0};

// How long the exit waits for records already on their way. Each is microseconds from done, or waits
// for a free slot while the writer thread drains; one that is not done by then (its thread held by a
// debugger) leaves the manager standing rather than destroyed under it.
constexpr ULONGLONG kAdmittedWaitMilliseconds = 10000;

bool LetIn() {
    if (!g_exiting) {
        return true;
    }
    const DWORD self = GetCurrentThreadId();
    return self == g_writerThread || self == g_exitingThread;
}

} // namespace

LogManager::Admission::Admission(bool create) : counted(false), manager(nullptr) {
    // Checked before counting as well, so that the refused records of busy threads do not keep the
    // count from falling to zero at exit.
    if (!LetIn()) {
        return;
    }
    ++g_admitted;
    counted = true;
    // Counted first, asked again after: either the exit sees this record counted, or this record sees
    // the exit begun.
    if (!LetIn()) {
        return;
    }
    manager = create ? Instance() : g_manager;
}

LogManager::Admission::~Admission() {
    if (counted) {
        --g_admitted;
    }
}

LogManager* LogManager::Instance() {
    if (g_manager == nullptr && !g_destroyed) {
        auto* manager = new LogManager;
        std::atexit(&LogManager::Destroy);
        manager->ReleaseHeld();
    }
    return g_manager;
}

void LogManager::WaitForQueuedRecords(DWORD timeout) {
    const Admission admission(false);
    LogManager* manager = admission.Manager();
    if (manager != nullptr && !manager->building && manager->writer != nullptr) {
        manager->writer->WaitForQueuedLines(timeout);
    }
}

std::string LogManager::Folder() {
    const Admission admission;
    LogManager* manager = admission.Manager();
    return manager != nullptr && manager->writer != nullptr ? manager->writer->Folder() : std::string();
}

void LogManager::Destroy() {
    g_exitingThread = GetCurrentThreadId();
    g_exiting = true;
    const ULONGLONG begun = GetTickCount64();
    while (g_admitted != 0) {
        if (GetTickCount64() - begun >= kAdmittedWaitMilliseconds) {
            return;
        }
        SwitchToThread();
    }
    delete g_manager;
}

LogManager::LogManager() : building(true) {
    // Published before the writer is built: the writer's construction may write records (the log
    // directory failing), and they must find this manager and wait here, not build another one.
    g_manager = this;
    writer = std::make_unique<LogWriter>();
    g_writerThread = writer->ThreadId();
    AddLogState(0, "debug", 0, 4);
    AddLogState(1, "info", kAllFlags, 4);
    AddLogState(3, "error", kAllFlags, 8);
    AddLogState(2, "alaram", kAllFlags, 8);
    AddLogState(4, "statistics", kAllFlags, 4);
    AddLogState(5, "exception_log", 1, 1);
    building = false;
}

LogManager::~LogManager() {
    // The writer writes everything still queued; records written meanwhile still reach it.
    writer.reset();
    g_manager = nullptr;
    g_destroyed = true;
}

void LogManager::AddLogState(unsigned id, const std::string& name, int flags, int period) {
    if (states.contains(id)) {
        RaiseException(STATUS_INVALID_HANDLE, 0, 0, nullptr);
        return;
    }
    const std::string prefix = FileUtil::GetModuleTitle();
    if (LogWriter::Instance()->AddCategory(prefix, name, id, period)) {
        states[id] = LogState{flags, name};
    }
}

bool LogManager::WriteFlag(unsigned level) {
    const auto state = states.find(level);
    if (state == states.end()) {
        LogError log;
        log.Print("%s NULL == pLogState [%u]", "Orvo::LogManager::WriteFlag", level);
        return false;
    }
    return (state->second.flags & 1) != 0;
}

bool LogManager::WriteFile(const std::string& tag, unsigned level, const char* text) {
    return WriteFileAt(tag, level, text, RecordTime());
}

bool LogManager::WriteFileAt(const std::string& tag, unsigned level, const char* text, const FILETIME& time) {
    const auto state = states.find(level);
    if (state == states.end()) {
        LogInfo log;
        log.Print("%s NULL == pLogState [%u]", "Orvo::LogManager::WriteFile", level);
        return false;
    }
    if ((state->second.flags & 1) == 0) {
        return false;
    }
    return LogWriter::Instance()->Push(state->second.flags, level, tag, time, std::string_view(text));
}

bool LogManager::Hold(const std::string& tag, unsigned level, const char* text) {
    if (!building) {
        return false;
    }
    held.push_back(HeldRecord{tag, level, text, RecordTime()});
    return true;
}

void LogManager::ReleaseHeld() {
    // Each held record now takes the road it would have taken, with the time it was written.
    std::vector<HeldRecord> records = std::move(held);
    held.clear();
    for (const HeldRecord& record : records) {
        if (WriteFlag(record.level)) {
            WriteFileAt(record.tag, record.level, record.text.c_str(), record.time);
        }
    }
}

} // namespace Orvo
