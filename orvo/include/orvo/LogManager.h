#pragma once

// The process-wide switchboard between log records and the log writer: the fixed category table,
// the per-record switch, the time stamp and the hand-over. Created by the first record of the process
// and destroyed at normal process exit.

#include "orvo/LogWriter.h"

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orvo {

// The manager's entry for one category.
struct LogState {
    int flags; // bit 0: enabled; bit 1: each line starts with the time of day
    std::string name;
};

class LogManager {
public:
    // A record's way through the manager, held for as long as the record uses it: the manager is not
    // destroyed while a record is on its way. Once the process has begun to exit, only the threads that
    // drain the log at exit are let in, so the exit ends however busy the other threads are.
    class Admission {
    public:
        // The manager is created on the first admission unless create is false.
        explicit Admission(bool create = true);
        ~Admission();
        Admission(const Admission&) = delete;
        Admission& operator=(const Admission&) = delete;

        // Null when the record is not let in or there is no manager.
        LogManager* Manager() const { return manager; }

    private:
        bool counted;
        LogManager* manager;
    };

    // The manager, created on the first call; null once it has been destroyed at exit.
    static LogManager* Instance();

    // Gives the writer at most timeout milliseconds to write what is queued. For a process that is
    // about to end without its exit (a crash, the end of the session): it creates no manager and
    // reaches no writer that is not whole.
    static void WaitForQueuedRecords(DWORD timeout);

    // The folder the log files go to; the log starts here, as at its first record, if it has not yet.
    static std::string Folder();

    bool WriteFlag(unsigned level);
    bool WriteFile(const std::string& tag, unsigned level, const char* text);

private:
    friend class LogInterface;

    // A record written while the manager is being built, before its categories exist.
    struct HeldRecord {
        std::string tag;
        unsigned level;
        std::string text;
        FILETIME time;
    };

    LogManager();
    ~LogManager();
    LogManager(const LogManager&) = delete;
    LogManager& operator=(const LogManager&) = delete;

    static void Destroy();

    void AddLogState(unsigned id, const std::string& name, int flags, int period);
    bool WriteFileAt(const std::string& tag, unsigned level, const char* text, const FILETIME& time);
    // True when the record was kept back because the manager is still being built.
    bool Hold(const std::string& tag, unsigned level, const char* text);
    void ReleaseHeld();

    std::map<unsigned, LogState> states;
    std::unique_ptr<LogWriter> writer;
    bool building;
    std::vector<HeldRecord> held;
};

} // namespace Orvo
