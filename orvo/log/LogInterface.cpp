// The three kinds of log record and their hand-over to the log manager.

#include "orvo/Log.h"

#include "orvo/LogManager.h"

namespace Orvo {

LogInterface::LogInterface(unsigned recordLevel, std::string recordTag)
    : level(recordLevel), tag(std::move(recordTag)) {}

void LogInterface::Write() {
    const LogManager::Admission admission;
    LogManager* manager = admission.Manager();
    // Records written by exit-time code after the manager is gone have nowhere to go, nor have those
    // of other threads once the exit has begun.
    if (manager == nullptr || manager->Hold(tag, level, buffer)) {
        return;
    }
    if (manager->WriteFlag(level)) {
        manager->WriteFile(tag, level, buffer);
    }
}

LogError::LogError() : LogInterface(3, "ERROR") {}

LogInfo::LogInfo() : LogInterface(1, "INFO") {}

LogAlarm::LogAlarm() : LogInterface(2, "ALARM") {}

} // namespace Orvo
