// The program's location, the current directory and the log directory on the file system.

#include "orvo/Directory.h"

#include "Conversion.h"
#include "EntryAttributes.h"
#include "orvo/Log.h"

#include <windows.h>

#include <shlwapi.h>

#include <algorithm>
#include <optional>

namespace Orvo {

namespace {

// The current directory as the system holds it: its 8-bit form gives '?' for characters the ANSI
// code page lacks, a folder that cannot be entered again.
std::wstring CurrentDirectoryAsHeld() {
    std::wstring directory(GetCurrentDirectoryW(0, nullptr), L'\0');
    directory.resize(GetCurrentDirectoryW(static_cast<DWORD>(directory.size()), directory.data()));
    return directory;
}

// The text in the ANSI code page, or nothing when the code page lacks one of its characters: the
// 8-bit form would hold '?' there, a name that is no file.
std::optional<std::string> ExactAnsi(const std::wstring& wide) {
    if (wide.empty()) {
        return std::string();
    }
    const auto* units = reinterpret_cast<const char16_t*>(wide.data());
    const int length = static_cast<int>(wide.size());
    bool inexact = false;
    const int size = Text::FromUtf16(0, units, length, nullptr, 0, nullptr, &inexact);
    if (size <= 0 || inexact) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    Text::FromUtf16(0, units, length, text.data(), size);
    return text;
}

// A path the ANSI code page cannot name, by the short names the file system keeps beside the long
// ones, which are ASCII; nothing when it keeps none.
std::optional<std::string> ShortAnsiPath(const std::wstring& path) {
    wchar_t buffer[MAX_PATH] = {};
    const DWORD length = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return std::nullopt;
    }
    return ExactAnsi(std::wstring(buffer, length));
}

} // namespace

std::string Directory::GetModulePath() {
    char buffer[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    // A path that does not fit comes back cut, and older systems leave it unterminated then.
    const std::string ansi(buffer, std::min<DWORD>(length, MAX_PATH - 1));
    wchar_t wide[MAX_PATH] = {};
    const DWORD wideLength = GetModuleFileNameW(nullptr, wide, MAX_PATH);
    if (wideLength == 0 || wideLength >= MAX_PATH) {
        return ansi;
    }
    const std::wstring path(wide, wideLength);
    const std::size_t slash = path.rfind(L'\\');
    if (ExactAnsi(path) || slash == std::wstring::npos) {
        return ansi;
    }
    // The folder by its short names, so that the dump beside the program can be written; the file's
    // own name stays as it is where the code page holds it, for it names the log files and dumps.
    const auto folder = ShortAnsiPath(path.substr(0, slash));
    const auto name = ExactAnsi(path.substr(slash + 1));
    if (folder && name) {
        return *folder + "\\" + *name;
    }
    return ShortAnsiPath(path).value_or(ansi);
}

std::string Directory::GetModuleDir() {
    return GetDirPart(GetModulePath(), "\\");
}

std::string Directory::GetCurrentDir() {
    char buffer[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, buffer);
    // The log directory is made by walking this path: one the code page cannot name is walked by its
    // short names.
    wchar_t wide[MAX_PATH] = {};
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, wide);
    if (length == 0 || length >= MAX_PATH || ExactAnsi(std::wstring(wide, length))) {
        return buffer;
    }
    return ShortAnsiPath(std::wstring(wide, length)).value_or(buffer);
}

const std::string& Directory::LogDirectorySetting() {
    static const std::string setting = ".\\Log\\";
    return setting;
}

std::string Directory::PathCanonicalizeA() {
    return PathCanonicalizeA(LogDirectorySetting());
}

std::string Directory::PathCanonicalizeA(const std::string& setting) {
    if (setting.empty() || setting.front() != '.') {
        return setting;
    }
    const std::string joined = GetCurrentDir() + "\\" + setting;
    char buffer[MAX_PATH] = {};
    // The shell reads at most a system path's length from its input.
    if (joined.size() >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
    } else if (::PathCanonicalizeA(buffer, joined.c_str())) {
        return buffer;
    }
    const DWORD code = GetLastError();
    LogError log;
    log.Print("%s %d [%d]", "Orvo::Directory::PathCanonicalizeA", 108, static_cast<int>(code));
    return {};
}

bool Directory::IsDirectory(const std::string& name) {
    const auto attributes = detail::EntryAttributes(name);
    return attributes && (*attributes & _A_SUBDIR) != 0;
}

bool Directory::_CreateDirectory(const std::string& separators, const std::vector<std::string>& components) {
    if (components.empty()) {
        LogError log;
        log.Print("%s No directory to create.", "Orvo::Directory::_CreateDirectory");
        return false;
    }
    // The walk moves the process's current directory; every way out puts it back first, so that
    // relative paths (the catalogue file, the log files, the record written below) resolve as before.
    const std::wstring home = CurrentDirectoryAsHeld();
    std::string walk = components.front() + separators;
    for (auto component = components.begin() + 1; component != components.end(); ++component) {
        if (!SetCurrentDirectoryA(walk.c_str())) {
            SetCurrentDirectoryW(home.c_str());
            LogError log;
            log.Print("%s ::SetCurrentDirectory() failed. %s, %s", "Orvo::Directory::_CreateDirectory",
                      walk.c_str(), component->c_str());
            return false;
        }
        walk += *component + separators;
        if (IsDirectory(*component)) {
            continue;
        }
        SECURITY_ATTRIBUTES attributes{sizeof(attributes), nullptr, FALSE};
        if (!CreateDirectoryA(component->c_str(), &attributes)) {
            SetCurrentDirectoryW(home.c_str());
            LogError log;
            log.Print("%s ::CreateDirectory() failed. %s, %s", "Orvo::Directory::_CreateDirectory",
                      walk.c_str(), component->c_str());
            return false;
        }
    }
    SetCurrentDirectoryW(home.c_str());
    return true;
}

bool Directory::CreateDirectoryTree(const std::string& separators) {
    return CreateDirectoryTree(separators, LogDirectorySetting());
}

bool Directory::CreateDirectoryTree(const std::string& separators, const std::string& setting) {
    return _CreateDirectory(separators, Split(PathCanonicalizeA(setting), separators));
}

} // namespace Orvo
