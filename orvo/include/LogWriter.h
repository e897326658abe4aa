#pragma once

// Moves queued log lines to dated text files on a background thread. Producers append to one queue
// under a short lock while the writer thread drains the other; each line is appended to its file by
// one open, write, flush and close, so no file stays open between lines and files roll over by name.

#include "LogData.h"
#include "Queue.h"
#include "Singleton"
#include "Thread.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_set>

namespace Orvo {

// The writer's entry for one category.
struct LogFileState {
    std::string prefix; // the program file's name without directory and extension
    std::string name;   // the category name, also the file extension
    int period;         // file span: 1 one file per line, 2 per minute, 4 per hour, 8 per day
    FILE* file;         // open only while a line is being written
    const std::string* directory;
    std::string path; // of the open file
};

class LogWriter : public Thread, public Singleton<LogWriter> {
public:
    // Created only by the log manager.
    LogWriter();
    ~LogWriter() override;

    bool AddCategory(const std::string& prefix, const std::string& name, unsigned id, int period);
    // Takes ownership of data when it answers true.
    bool Push(LOG_DATA* data);

    // Closes every open log file.
    void Close() override;

    // For the crash path: waits at most timeout milliseconds until every line queued before the call
    // has been written. False when that did not happen: no writer thread runs, or the caller is it.
    bool WaitForQueuedLines(DWORD timeout);

protected:
    // One polling pass: writes every queued line, then sleeps a millisecond.
    void Run() override;

private:
    bool TakeNext(LOG_DATA*& out);
    bool OpenFile(const SYSTEMTIME& time, LogFileState& state);
    void WriteRecord(const LOG_DATA& line, LogFileState& state);

    std::map<unsigned, LogFileState> categories;
    std::string logDirectory;
    Queue<LOG_DATA*> queues[2];
    CRITICAL_SECTION locks[2];
    // The consumer queue's index, changed only by the consumer while it holds both locks.
    std::atomic<unsigned char> current;
    // Counts the finished polling passes.
    std::atomic<unsigned> passes;

    // A failed open writes an info record, which the draining thread itself queues. Such a record
    // whose own open fails again must not queue another one, or the chain never ends: the draining
    // thread remembers the lines it queued itself, and refuses records while writing one of them.
    std::atomic<DWORD> drainingThread;
    std::unordered_set<const LOG_DATA*> ownLines;
    bool writingOwnLine;
};

} // namespace Orvo
