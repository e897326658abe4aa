#pragma once

// Moves queued log lines to dated text files on a background thread. Producers claim a slot of a fixed
// ring and fill it, with neither lock nor heap; the writer thread takes the lines in the order they were
// claimed. Each pass appends its run of lines for one file with one open, write, flush and close, so no
// file stays open between passes and files roll over by name.

#include "orvo/LineRing.h"
#include "orvo/LocalTime.h"
#include "orvo/LogData.h"
#include "orvo/Singleton"
#include "orvo/Thread.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

namespace Orvo {

// The writer's entry for one category.
struct LogFileState {
    std::string prefix; // the program file's name without directory and extension
    std::string name;   // the category name, also the file extension
    int period;         // file span: 1 one file per line, 2 per minute, 4 per hour, 8 per day
    FILE* file;         // open only while lines are being written
    const std::string* directory;
    std::string path; // of the open file
};

class LogWriter : public Thread, public Singleton<LogWriter> {
public:
    // Created only by the log manager.
    LogWriter();
    ~LogWriter() override;

    [[nodiscard]] bool AddCategory(const std::string& prefix, const std::string& name, unsigned id,
                                   int period);
    // Takes ownership of data when it answers true.
    bool Push(LOG_DATA* data);
    // Queues a record's text, stamped in UTC when it was written. A text longer than a slot holds takes
    // the slower way of a LOG_DATA.
    bool Push(int flags, unsigned level, const std::string& tag, const FILETIME& written,
              std::string_view text);

    // Closes every open log file.
    void Close() override;

    // The folder the files are opened in now: the log directory, or the root of the current drive
    // when the directory could not be made (the files' names then begin with a backslash).
    std::string Folder() const;

    // For the crash path: waits at most timeout milliseconds until every line queued before the call
    // has been written. False when that did not happen: no writer thread runs, or the caller is it.
    bool WaitForQueuedLines(DWORD timeout);

protected:
    // One polling pass: writes the lines queued before it began, then sleeps a millisecond.
    void Run() override;

private:
    // One queued line as the pass reads it, from its slot or from the LOG_DATA the slot points to.
    struct Line {
        int flags;
        unsigned level;
        SYSTEMTIME time;
        std::string_view text;
        bool own;
    };

    // A free slot for a line of the calling thread, or null when the line is refused. When the ring is
    // full the caller waits while the writer thread drains it, unless the caller is the draining thread
    // itself or no writer thread runs any more.
    LineRing::Slot* ClaimSlot();
    [[nodiscard]] bool WriterThreadRuns() const;

    // Appends the line to the run of its file, opening the file first when the line starts a new run.
    void Append(const Line& line, LogFileState& state);
    // Writes the run to its file and closes it.
    void EndRun();
    [[nodiscard]] bool OpenFile(const SYSTEMTIME& time, LogFileState& state);

    std::map<unsigned, LogFileState> categories;
    std::string logDirectory;
    LineRing ring;
    // Counts the finished polling passes.
    std::atomic<unsigned> passes;

    // The run of lines being appended to one open file in this pass.
    LogFileState* runState;
    SYSTEMTIME runTime; // of the run's first line, which named the file
    std::string runBytes;
    LocalTimeCache clock;

    // A failed open writes an info record, which the draining thread itself queues. Such a record
    // whose own open fails again must not queue another one, or the chain never ends: the draining
    // thread marks the lines it queues itself, and refuses records while opening the file of one.
    std::atomic<DWORD> drainingThread;
    bool openingOwnLine;
};

} // namespace Orvo
