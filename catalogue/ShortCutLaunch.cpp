#include "ShortCutLaunch.h"

#include "ShortCutCatalogue.h"
#include "orvo/Directory.h"
#include "orvo/Log.h"

#include <shellapi.h>

namespace {

// The target's folder, up to its last slash of either kind. A system that is given a working
// directory that does not exist refuses to start the program at all; so a path without a folder
// of its own there (a bare program name, an address) is started in the shell's default instead.
std::string WorkingFolder(const std::string& target) {
    const std::string folder = Orvo::Directory::GetDirPart(target, "\\/");
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    const bool isFolder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return isFolder ? folder : std::string();
}

// The length the system's path buffers see: UTF-16 units, in which a double-byte character of the
// ANSI code page is one.
std::size_t SystemLength(const std::string& text) {
    return static_cast<std::size_t>(
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0));
}

// The text with its %NAME% variables replaced by their values, as the shell's own fields take
// them; names that are not set stay as they are.
std::string WithVariablesExpanded(const std::string& text) {
    if (text.find('%') == std::string::npos) {
        return text;
    }
    const DWORD size = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
    if (size == 0) {
        return text;
    }
    std::string expanded(size, '\0');
    // A variable that grew since the first call leaves the buffer unwritten.
    if (const DWORD written = ExpandEnvironmentStringsA(text.c_str(), expanded.data(), size);
        written == 0 || written > size) {
        return text;
    }
    expanded.resize(expanded.find('\0'));
    return expanded;
}

} // namespace

std::string TargetPath(const ShortCutInfo& record) {
    const std::string& path = record.Path;
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
        return WithVariablesExpanded(path.substr(1, path.size() - 2));
    }
    return WithVariablesExpanded(path);
}

INT_PTR OpenShortCut(const ShortCutInfo& record) {
    const std::string target = TargetPath(record);
    // No system opens a target by a path longer than its path buffers, and Wine's shell ends the
    // whole process when it is handed one of about a thousand characters.
    if (const std::size_t length = SystemLength(target); length >= MAX_PATH) {
        Orvo::LogError log;
        log.Print("%s Path Too Long. Length [%u] %s", "OpenShortCut", static_cast<unsigned>(length),
                  target.c_str());
        return SE_ERR_PNF;
    }
    const std::string folder = WorkingFolder(target);
    // The program started is meant to come up in front, not behind the window that had the focus.
    AllowSetForegroundWindow(ASFW_ANY);
    const HINSTANCE result = ShellExecuteA(nullptr, "open", target.c_str(), record.Parameter.c_str(),
                                           folder.empty() ? nullptr : folder.c_str(), SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result);
}

void ShortCutCatalogue::OnLbnDblclkListParameter() {
    const std::string name = ShownShortCutName();
    const ShortCutInfo* record = FindShortCut(name);
    if (record == nullptr) {
        Orvo::LogError log;
        log.Print("%s() Critical Error. ShotcutName[%s]", "CVantrelDlg::OnLbnDblclkListParameter",
                  name.c_str());
        return;
    }
    OpenShortCut(*record);
}

void ShortCutCatalogue::OnHotKey(UINT /*nHotKeyId*/, UINT nKey1, UINT nKey2) {
    // Matched by value, not by id: every entry on the combination opens, in key order.
    const HotKeyValue pressed{nKey1, nKey2};
    // The names, not the entries: the shell may dispatch messages while it opens a target, and an
    // entry may be removed meanwhile.
    std::vector<std::string> keys;
    for (const HotKeyIndexEntry& indexed : EntriesOnHotKey(pressed)) {
        keys.push_back(indexed.entry->first);
    }
    for (const std::string& key : keys) {
        const ShortCutInfo* record = FindShortCut(key);
        if (record != nullptr && record->HotKey.GetValue() == pressed) {
            OpenShortCut(*record);
        }
    }
}
