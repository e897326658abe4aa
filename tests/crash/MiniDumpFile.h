#pragma once

// What a minidump file says about itself, read as a debugger reads it: its header, the exception it
// was written for and the threads it holds.

#include <windows.h>

#include <filesystem>
#include <optional>
#include <set>

namespace crash_test {

struct MiniDumpFacts {
    // The exception stream: the thread it names as the faulting one and its code.
    DWORD exceptionThread = 0;
    DWORD exceptionCode = 0;
    std::set<DWORD> threads;
};

// Null unless the file is a minidump of this format whose stream directory, exception stream and
// thread list all lie inside it.
std::optional<MiniDumpFacts> ReadMiniDump(const std::filesystem::path& file);

} // namespace crash_test
