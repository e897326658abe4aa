// The log manager: the fixed categories, the per-record switch, the time stamp and the hand-over to
// the writer.

#include "LogManager.h"

#include "FileUtil.h"
#include "Log.h"

#include <cstdlib>

namespace Orvo {

namespace {

// Owned through the exit-time handler registered when the manager is created.
LogManager* g_manager = nullptr;
bool g_destroyed = false;

constexpr int kAllFlags = -1;

} // namespace

LogManager* LogManager::Instance() {
    if (g_manager == nullptr && !g_destroyed) {
        auto* manager = new LogManager;
        std::atexit(&LogManager::Destroy);
        manager->ReleaseHeld();
    }
    return g_manager;
}

void LogManager::WaitForQueuedRecords(DWORD timeout) {
    if (g_manager != nullptr && !g_manager->building && g_manager->writer != nullptr) {
        g_manager->writer->WaitForQueuedLines(timeout);
    }
}

void LogManager::Destroy() {
    delete g_manager;
}

LogManager::LogManager() : building(true) {
    // Published before the writer is built: the writer's construction may write records (the log
    // directory failing), and they must find this manager and wait here, not build another one.
    g_manager = this;
    writer = std::make_unique<LogWriter>();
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
    SYSTEMTIME now;
    GetLocalTime(&now);
    return WriteFileAt(tag, level, text, now);
}

bool LogManager::WriteFileAt(const std::string& tag, unsigned level, const char* text,
                             const SYSTEMTIME& time) {
    const auto state = states.find(level);
    if (state == states.end()) {
        LogInfo log;
        log.Print("%s NULL == pLogState [%u]", "Orvo::LogManager::WriteFile", level);
        return false;
    }
    if ((state->second.flags & 1) == 0) {
        return false;
    }
    auto data = std::make_unique<LOG_DATA>(LOG_DATA{state->second.flags, level, tag, text, time});
    if (!LogWriter::Instance()->Push(data.get())) {
        return false;
    }
    data.release();
    return true;
}

bool LogManager::Hold(const std::string& tag, unsigned level, const char* text) {
    if (!building) {
        return false;
    }
    HeldRecord record{tag, level, text, {}};
    GetLocalTime(&record.time);
    held.push_back(std::move(record));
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
