#include "ShortCutCatalogue.h"

#include "Conversion.h"
#include "orvo/HotKeyText.h"
#include "orvo/Log.h"
#include "xml/XmlRecordReader.h"
#include "xml/XmlRecordWriter.h"

#include <windows.h>

#include <iterator>
#include <utility>

namespace {

// Paths are full paths, and wide: the folder's name may hold characters the ANSI code page lacks,
// which the 8-bit calls give as '?', a name that is no file.
bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The full path of an existing file (not a folder), or the empty text.
std::wstring ExistingFile(const std::string& name) {
    const std::wstring relative = Text::AnsiToWide(name);
    const DWORD attributes = GetFileAttributesW(relative.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {};
    }
    std::wstring full(GetFullPathNameW(relative.c_str(), 0, nullptr, nullptr), L'\0');
    const DWORD length =
        GetFullPathNameW(relative.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size()) {
        return relative;
    }
    full.resize(length);
    return full;
}

// The first name of that form that nothing holds: path + suffix, then path + suffix + ".2", ...
std::wstring FreeName(const std::wstring& path, const std::wstring& suffix) {
    std::wstring name = path + suffix;
    for (int number = 2; Exists(name); ++number) {
        name = path + suffix + L"." + std::to_wstring(number);
    }
    return name;
}

const wchar_t* KeptSuffix(bool unreadable) {
    // ".orig": a readable file that the save would lose as it stands: its text altered by the load,
    // or written by someone else since.
    return unreadable ? L".bad" : L".orig";
}

// Moves the file to the name it is kept under; true when it is there, or gone meanwhile, so that
// nothing is left to lose.
bool KeepAside(const std::wstring& file, const std::wstring& kept, const char* what) {
    if (!MoveFileW(file.c_str(), kept.c_str())) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND) {
            return true;
        }
        Orvo::LogError log;
        log.Print("%s %s CFG not kept. Code [%d] %s", "CVantrelDlg::SaveShortCutList", what,
                  static_cast<int>(code), Text::WideToAnsi(file).c_str());
        return false;
    }
    Orvo::LogError log;
    log.Print("%s %s CFG kept as %s", "CVantrelDlg::SaveShortCutList", what, Text::WideToAnsi(kept).c_str());
    return true;
}

} // namespace

void ShortCutCatalogue::KeepCfgAtNextSave(CfgKeeping reason) {
    m_CfgKeeping = CfgKeeping::None;
    m_CfgToKeepPath = ExistingFile(m_CfgFileName);
    m_CfgKeptPath.clear();
    if (m_CfgToKeepPath.empty() || reason == CfgKeeping::None) {
        return;
    }
    m_CfgKeeping = reason;
    if (reason != CfgKeeping::HeldAtLoad) {
        m_CfgKeptPath = FreeName(m_CfgToKeepPath, KeptSuffix(reason == CfgKeeping::Unreadable));
    }
}

std::string ShortCutCatalogue::CfgKeepingNotice() const {
    switch (m_CfgKeeping) {
    case CfgKeeping::Unreadable:
        return "The shortcut list " + Text::WideToAnsi(m_CfgToKeepPath) +
               " could not be read, so Vantrel starts with an empty list. The file will be kept as " +
               Text::WideToAnsi(m_CfgKeptPath) + " before the list is first saved.";
    case CfgKeeping::HeldAtLoad:
        return "The shortcut list " + Text::WideToAnsi(m_CfgToKeepPath) +
               " could not be read because another program is using it, so Vantrel starts with an empty "
               "list. When the list is first saved, the file is read again and its shortcuts are kept with "
               "the ones added meanwhile.";
    case CfgKeeping::Altered:
        return "The shortcut list " + Text::WideToAnsi(m_CfgToKeepPath) +
               " could not be read as it stands: characters that this system's code page cannot show were "
               "replaced, bytes were removed, or entries were left out because their names were or became "
               "equal. The file will be kept unchanged as " +
               Text::WideToAnsi(m_CfgKeptPath) + " before the list is first saved.";
    case CfgKeeping::None:
        break;
    }
    return {};
}

bool ShortCutCatalogue::LoadShortCutList() {
    const bool read = ReadShortCutList();
    EnableHotKeys(true);
    return read;
}

bool ShortCutCatalogue::ReadShortCutList() {
    KeepCfgAtNextSave(CfgKeeping::None);
    // Taken before the file is read: a change made while it is read is then taken for another's.
    m_CfgSeen = StampOfCfg();
    XmlRecordReader reader;
    if (!reader.Load(m_CfgFileName.c_str())) {
        // Held open without sharing, or a range of it locked: the file itself may be sound.
        const unsigned code = reader.Doc().LoadFileError();
        const bool held = code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
        KeepCfgAtNextSave(held ? CfgKeeping::HeldAtLoad : CfgKeeping::Unreadable);
        Orvo::LogError log;
        log.Print("%s Load Failed CFG. %s", "CVantrelDlg::LoadShortCutList", m_CfgFileName.c_str());
        return false;
    }
    ResetShortCutList();
    if (!reader.SelectPath("/ShortCutList")) {
        // Readable, but not a catalogue: it is not ours to replace either.
        KeepCfgAtNextSave(CfgKeeping::Unreadable);
        return false;
    }
    std::string path;
    std::string name;
    std::string parameter;
    std::string hotKey;
    if (!reader.SetRecordName("ShortCut") || !reader.BindString("Path", path) ||
        !reader.BindString("Name", name) || !reader.BindString("Parameter", parameter) ||
        !reader.BindString("HotKey", hotKey)) {
        return false;
    }
    bool entriesDropped = false;
    for (;;) {
        path.clear();
        name.clear();
        parameter.clear();
        hotKey.clear();
        if (!reader.NextRecord()) {
            break;
        }
        // A file the program saved lists its entries in key order: each then belongs at the end,
        // and is placed there without a search.
        const bool last = m_ShortCutMap.empty() || std::prev(m_ShortCutMap.end())->first < name;
        // The first shortcut of a name wins; a later one touches no hot key.
        if (!last && m_ShortCutMap.contains(name)) {
            entriesDropped = true;
            continue;
        }
        ShortCutInfo record(ShortCutWindow(), name, parameter, path);
        // Registered afterwards, all together; modifier bits without a key are no hot key at all.
        const HotKeyValue stored =
            Orvo::HotKeyText::PressableCombination(Orvo::HotKeyText::ParseStoredString(hotKey));
        if (stored.HasKey()) {
            record.HotKey.SetValue(stored);
        }
        m_ShortCutMap.emplace_hint(m_ShortCutMap.end(), name, std::move(record));
    }
    if (entriesDropped || reader.Doc().LoadAlteredText()) {
        KeepCfgAtNextSave(CfgKeeping::Altered);
    }
    RefreshShortCutList();
    return true;
}

bool ShortCutCatalogue::SaveShortCutList() {
    if (m_CfgKeeping == CfgKeeping::HeldAtLoad) {
        ReadCfgHeldAtLoad();
    }
    if (!MoveCfgAside() || !MoveForeignCfgAside()) {
        return false;
    }
    XmlRecordWriter writer;
    bool saved = writer.Open(m_CfgFileName.c_str(), "ShortCutList");
    if (saved) {
        for (const auto& [key, record] : m_ShortCutMap) {
            writer.AddRecord("ShortCut");
            writer.SetField("Path", record.Path.c_str());
            writer.SetField("Name", record.Name.c_str());
            writer.SetField("Parameter", record.Parameter.c_str());
            writer.SetField("HotKey", record.HotKey.ToStoredString().c_str());
        }
        saved = writer.Close();
    }
    if (saved) {
        m_CfgSeen = StampOfCfg();
    }
    if (!saved) {
        Orvo::LogError log;
        log.Print("%s Save Failed CFG. %s", "CVantrelDlg::SaveShortCutList", m_CfgFileName.c_str());
    }
    return saved;
}

ShortCutCatalogue::CfgStamp ShortCutCatalogue::StampOfCfg() const {
    CfgStamp stamp;
    stamp.path = ExistingFile(m_CfgFileName);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (stamp.path.empty() || !GetFileAttributesExW(stamp.path.c_str(), GetFileExInfoStandard, &data)) {
        return stamp;
    }
    stamp.size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    stamp.written = (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                    data.ftLastWriteTime.dwLowDateTime;
    return stamp;
}

bool ShortCutCatalogue::MoveForeignCfgAside() {
    const CfgStamp now = StampOfCfg();
    if (now.path.empty() || now == m_CfgSeen) {
        return true;
    }
    return KeepAside(now.path, FreeName(now.path, KeptSuffix(false)), "Changed");
}

void ShortCutCatalogue::ReadCfgHeldAtLoad() {
    // As while the editor is open, the entries made since keep their values, and are registered
    // again together with the file's.
    EnableHotKeys(false);
    ShortCutMap made;
    made.swap(m_ShortCutMap);
    // Still held, it is held again; unreadable now, or read with changes, it is kept aside as any
    // such file is.
    ReadShortCutList();
    bool namesShared = false;
    while (!made.empty()) {
        // The entry's node itself: the hot key index points into it.
        auto entry = made.extract(made.begin());
        namesShared = m_ShortCutMap.erase(entry.key()) != 0 || namesShared;
        m_ShortCutMap.insert(std::move(entry));
    }
    if (namesShared) {
        // The file's entry of such a name would be lost with the save.
        KeepCfgAtNextSave(CfgKeeping::Altered);
    }
    RefreshShortCutList();
    EnableHotKeys(true);
}

bool ShortCutCatalogue::MoveCfgAside() {
    if (m_CfgKeeping == CfgKeeping::None) {
        return true;
    }
    if (m_CfgKeeping == CfgKeeping::HeldAtLoad) {
        // What it holds is still unknown: replacing it could lose the whole list.
        Orvo::LogError log;
        log.Print("%s Held CFG not read yet. %s", "CVantrelDlg::SaveShortCutList",
                  Text::WideToAnsi(m_CfgToKeepPath).c_str());
        return false;
    }
    const bool unreadable = m_CfgKeeping == CfgKeeping::Unreadable;
    const char* const what = unreadable ? "Unreadable" : "Altered";
    // The name the user was told, unless something took it meanwhile.
    const std::wstring kept =
        Exists(m_CfgKeptPath) ? FreeName(m_CfgToKeepPath, KeptSuffix(unreadable)) : m_CfgKeptPath;
    if (!KeepAside(m_CfgToKeepPath, kept, what)) {
        return false;
    }
    m_CfgKeeping = CfgKeeping::None;
    return true;
}
