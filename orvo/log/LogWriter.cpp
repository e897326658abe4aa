// The log writer: its polling thread, the hand-over of lines through the ring, and the dated files.

#include "orvo/LogWriter.h"

#include "orvo/CrashHandler.h"
#include "orvo/Directory.h"
#include "orvo/FileUtil.h"
#include "orvo/Log.h"

#include <cstring>
#include <memory>

namespace Orvo {

namespace {

// Bytes of a run kept before they go to the file.
constexpr std::size_t kRunBytes = 64 * 1024;

// Whether two lines of a category with this period go to the same file.
bool SameFile(const SYSTEMTIME& a, const SYSTEMTIME& b, int period) {
    const bool day = a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
    switch (period) {
    case 1:
        return day && a.wHour == b.wHour && a.wMinute == b.wMinute && a.wSecond == b.wSecond &&
               a.wMilliseconds == b.wMilliseconds;
    case 2:
        return day && a.wHour == b.wHour && a.wMinute == b.wMinute;
    case 4:
        return day && a.wHour == b.wHour;
    case 8:
        return day;
    default:
        return false;
    }
}

// A number as "%0*d" writes it.
void AppendPadded(std::string& out, unsigned value, int width) {
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int pad = width - count; pad > 0; --pad) {
        out.push_back('0');
    }
    while (count > 0) {
        out.push_back(digits[--count]);
    }
}

} // namespace

LogWriter::LogWriter() : passes(0), runState(nullptr), runTime{}, drainingThread(0), openingOwnLine(false) {
    const std::string& setting = Directory::LogDirectorySetting();
    if (Directory::CreateDirectoryTree("\\")) {
        logDirectory = setting;
    }
    // The process's pure-call and invalid-parameter handlers. Structured exceptions on a thread are
    // caught where Orvo::Thread's routine sets its guard, not by a translator of this thread.
    InstallRuntimeHandlers();
    Start();
}

std::string LogWriter::Folder() const {
    if (!logDirectory.empty()) {
        return Directory::PathCanonicalizeA(logDirectory);
    }
    char root[MAX_PATH] = {};
    const DWORD length = GetFullPathNameA("\\", MAX_PATH, root, nullptr);
    return length > 0 && length < MAX_PATH ? std::string(root, length) : std::string();
}

LogWriter::~LogWriter() {
    // Stop and join the thread only; the files are closed by the thread's own end.
    Thread::Close();
    // Lines that the last passes queued about their own failed opens are written too; such lines
    // queue no further ones, so this ends.
    do {
        Run();
    } while (ring.Next(ring.End()) != nullptr);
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
    LineRing::Slot* slot = ClaimSlot();
    if (slot == nullptr) {
        return false;
    }
    slot->spilled = data;
    ring.Publish(*slot);
    return true;
}

bool LogWriter::Push(int flags, unsigned level, const std::string& tag, const FILETIME& written,
                     std::string_view text) {
    if (text.size() > LineRing::kTextBytes) {
        auto data =
            std::make_unique<LOG_DATA>(LOG_DATA{flags, level, tag, std::string(text), ToLocalTime(written)});
        if (!Push(data.get())) {
            return false;
        }
        data.release();
        return true;
    }
    LineRing::Slot* slot = ClaimSlot();
    if (slot == nullptr) {
        return false;
    }
    slot->written = written;
    slot->flags = flags;
    slot->level = level;
    slot->length = static_cast<std::uint32_t>(text.size());
    std::memcpy(slot->text, text.data(), text.size());
    ring.Publish(*slot);
    return true;
}

LineRing::Slot* LogWriter::ClaimSlot() {
    // Without a running thread nobody would ever write the line: refuse it rather than keep it.
    if (thread == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    const bool own = GetCurrentThreadId() == drainingThread;
    if (own && openingOwnLine) {
        return nullptr;
    }
    for (unsigned attempt = 0;; ++attempt) {
        if (LineRing::Slot* slot = ring.Claim()) {
            slot->own = own;
            return slot;
        }
        // The ring is full. The draining thread would wait for itself, and a writer thread that has
        // ended frees no slot.
        if (own || (attempt % 64 == 0 && !WriterThreadRuns())) {
            return nullptr;
        }
        if (attempt < 1024) {
            SwitchToThread();
        } else {
            Sleep(1);
        }
    }
}

bool LogWriter::WriterThreadRuns() const {
    const HANDLE running = thread;
    return running != INVALID_HANDLE_VALUE && WaitForSingleObject(running, 0) == WAIT_TIMEOUT;
}

void LogWriter::Close() {
    EndRun();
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
    const std::uint64_t end = ring.End();
    while (LineRing::Slot* slot = ring.Next(end)) {
        const std::unique_ptr<LOG_DATA> spilled(slot->spilled);
        const Line line = spilled ? Line{spilled->flags, spilled->level, spilled->time,
                                         std::string_view(spilled->text.c_str()), slot->own}
                                  : Line{slot->flags, slot->level, clock.ToLocal(slot->written),
                                         std::string_view(slot->text, slot->length), slot->own};
        const auto category = categories.find(line.level);
        if (category == categories.end()) {
            // Taken from the ring first: the fault may end this thread, and the final pass must not
            // meet the line again.
            EndRun();
            ring.Release();
            RaiseException(STATUS_INVALID_HANDLE, 0, 0, nullptr);
            continue;
        }
        Append(line, category->second);
        ring.Release();
    }
    EndRun();
    ++passes;
    Sleep(1);
}

bool LogWriter::WaitForQueuedLines(DWORD timeout) {
    if (GetCurrentThreadId() == threadId) {
        return false;
    }
    // A pass may have found the ring empty just before the caller's lines arrived; the pass after it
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

void LogWriter::Append(const Line& line, LogFileState& state) {
    if (runState != &state || !SameFile(runTime, line.time, state.period)) {
        EndRun();
        openingOwnLine = line.own;
        const bool opened = OpenFile(line.time, state);
        openingOwnLine = false;
        if (!opened) {
            return;
        }
        runState = &state;
        runTime = line.time;
    }
    // What "%02d:%02d:%02d,%03d\t%s\n" and "%s\n" write.
    if ((line.flags & 2) != 0) {
        AppendPadded(runBytes, line.time.wHour, 2);
        runBytes.push_back(':');
        AppendPadded(runBytes, line.time.wMinute, 2);
        runBytes.push_back(':');
        AppendPadded(runBytes, line.time.wSecond, 2);
        runBytes.push_back(',');
        AppendPadded(runBytes, line.time.wMilliseconds, 3);
        runBytes.push_back('\t');
    }
    runBytes.append(line.text);
    runBytes.push_back('\n');
    if (runBytes.size() >= kRunBytes) {
        std::fwrite(runBytes.data(), 1, runBytes.size(), state.file);
        runBytes.clear();
    }
}

void LogWriter::EndRun() {
    if (runState == nullptr) {
        return;
    }
    // The stream is in text mode: it ends each line with a carriage return and a line feed.
    std::fwrite(runBytes.data(), 1, runBytes.size(), runState->file);
    runBytes.clear();
    // A flush that fails loses this run only; the next run opens its file afresh.
    std::fflush(runState->file);
    std::fclose(runState->file);
    runState->file = nullptr;
    runState->path.clear();
    runState = nullptr;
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

} // namespace Orvo
