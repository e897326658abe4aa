#include "ShortCutLaunch.h"

#include "ShortCutCatalogue.h"
#include "orvo/Directory.h"
#include "orvo/Log.h"

#include <shellapi.h>

INT_PTR OpenShortCut(const ShortCutInfo& record) {
    const std::string folder = Orvo::Directory::GetDirPart(record.Path, "\\");
    // The program started is meant to come up in front, not behind the window that had the focus.
    AllowSetForegroundWindow(ASFW_ANY);
    const HINSTANCE result = ShellExecuteA(nullptr, "open", record.Path.c_str(), record.Parameter.c_str(),
                                           folder.c_str(), SW_SHOWNORMAL);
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
