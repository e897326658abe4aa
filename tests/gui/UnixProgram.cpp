#include "UnixProgram.h"

#include "orvo/ScopedOwners.h"

#include <atomic>
#include <chrono>
#include <fstream>

namespace gui {

namespace {

// Wine's own export: the Unix name of a Windows path (allocated on the process heap), or null.
using UnixFileNameCall = char*(CDECL*)(const wchar_t*);

} // namespace

std::string UnixFileName(const std::filesystem::path& path) {
    static const auto call = reinterpret_cast<UnixFileNameCall>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (call == nullptr) {
        return {};
    }
    char* name = call(path.wstring().c_str());
    if (name == nullptr) {
        return {};
    }
    std::string unixName(name);
    HeapFree(GetProcessHeap(), 0, name);
    return unixName;
}

std::optional<int> RunOnLinux(const std::string& command, Timeout timeout) {
    // The end is told in the Linux side's temporary folder, not in the prefix's: the programs under
    // test read the prefix's folders (the folder browser walks them by their access times, which a
    // folder made and removed beside it moves).
    static std::atomic<unsigned> counter{0};
    const std::string name = "vantrel-ended-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) +
                             "-" + std::to_string(++counter);
    const std::filesystem::path ended = std::filesystem::path(L"Z:\\tmp") / name;
    // Written whole, then named: the test may look at any moment.
    const std::string script = "(" + command + "); echo $? > '/tmp/" + name + ".part' && mv '/tmp/" + name +
                               ".part' '/tmp/" + name + "'";
    std::wstring line = L"\"Z:/bin/sh\" -c \"" + std::wstring(script.begin(), script.end()) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info)) {
        return std::nullopt;
    }
    const Orvo::ScopedHandle thread(info.hThread);
    const Orvo::ScopedHandle process(info.hProcess);
    std::error_code ec;
    if (!WaitUntil([&] { return std::filesystem::exists(ended, ec); }, timeout)) {
        return std::nullopt;
    }
    int status = -1;
    std::ifstream(ended) >> status;
    std::filesystem::remove(ended, ec);
    return status;
}

} // namespace gui
