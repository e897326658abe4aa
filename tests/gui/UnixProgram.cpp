#include "UnixProgram.h"

#include "orvo/ScopedOwners.h"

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

bool RunOnLinux(const std::string& command, Timeout timeout) {
    const TempFolder folder;
    const std::filesystem::path ended = folder.Path() / "ended";
    const std::string unixEnded = UnixFileName(ended);
    if (unixEnded.empty()) {
        return false;
    }
    const std::string script = command + "; : > '" + unixEnded + "'";
    std::wstring line = L"\"Z:/bin/sh\" -c \"" + std::wstring(script.begin(), script.end()) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info)) {
        return false;
    }
    const Orvo::ScopedHandle thread(info.hThread);
    const Orvo::ScopedHandle process(info.hProcess);
    return WaitUntil(
        [&] {
            std::error_code ec;
            return std::filesystem::exists(ended, ec);
        },
        timeout);
}

} // namespace gui
