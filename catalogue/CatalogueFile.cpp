#include "ShortCutCatalogue.h"

#include "HotKeyText.h"
#include "Log.h"
#include "XmlRecordReader.h"
#include "XmlRecordWriter.h"

#include <windows.h>

#include <array>

namespace {

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The full path of an existing file (not a folder), or the empty text.
std::string ExistingFile(const std::string& name) {
    const DWORD attributes = GetFileAttributesA(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {};
    }
    std::array<char, MAX_PATH> full{};
    const DWORD length =
        GetFullPathNameA(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    return length == 0 || length >= full.size() ? name : std::string(full.data(), length);
}

} // namespace

bool ShortCutCatalogue::LoadShortCutList() {
    const bool read = ReadShortCutList();
    EnableHotKeys(true);
    return read;
}

bool ShortCutCatalogue::ReadShortCutList() {
    XmlRecordReader reader;
    if (!reader.Load(m_CfgFileName.c_str())) {
        m_UnreadableCfgPath = ExistingFile(m_CfgFileName);
        Orvo::LogError log;
        log.Print("%s Load Failed CFG. %s", "CVantrelDlg::LoadShortCutList", m_CfgFileName.c_str());
        return false;
    }
    ResetShortCutList();
    if (!reader.SelectPath("/ShortCutList")) {
        // Readable, but not a catalogue: it is not ours to replace either.
        m_UnreadableCfgPath = ExistingFile(m_CfgFileName);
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
    for (;;) {
        path.clear();
        name.clear();
        parameter.clear();
        hotKey.clear();
        if (!reader.NextRecord()) {
            break;
        }
        // The first shortcut of a name wins; a later one touches no hot key.
        if (m_ShortCutMap.contains(name)) {
            continue;
        }
        ShortCutInfo record(ShortCutWindow(), name, parameter, path);
        // Registered afterwards, all together; modifier bits without a key are no hot key at all.
        const HotKeyValue stored = Orvo::HotKeyText::ParseStoredString(hotKey);
        if (stored.HasKey()) {
            record.HotKey.SetValue(stored);
        }
        m_ShortCutMap.try_emplace(record.Name, record);
    }
    RefreshShortCutList();
    return true;
}

bool ShortCutCatalogue::SaveShortCutList() {
    if (!MoveUnreadableCfgAside()) {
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
    if (!saved) {
        Orvo::LogError log;
        log.Print("%s Save Failed CFG. %s", "CVantrelDlg::SaveShortCutList", m_CfgFileName.c_str());
    }
    return saved;
}

bool ShortCutCatalogue::MoveUnreadableCfgAside() {
    if (m_UnreadableCfgPath.empty()) {
        return true;
    }
    std::string kept = m_UnreadableCfgPath + ".bad";
    for (int number = 2; Exists(kept); ++number) {
        kept = m_UnreadableCfgPath + ".bad." + std::to_string(number);
    }
    if (!MoveFileA(m_UnreadableCfgPath.c_str(), kept.c_str())) {
        const DWORD code = GetLastError();
        // Gone meanwhile: there is nothing left to lose.
        if (code == ERROR_FILE_NOT_FOUND) {
            m_UnreadableCfgPath.clear();
            return true;
        }
        Orvo::LogError log;
        log.Print("%s Unreadable CFG not kept. Code [%d] %s", "CVantrelDlg::SaveShortCutList",
                  static_cast<int>(code), m_UnreadableCfgPath.c_str());
        return false;
    }
    Orvo::LogError log;
    log.Print("%s Unreadable CFG kept as %s", "CVantrelDlg::SaveShortCutList", kept.c_str());
    m_UnreadableCfgPath.clear();
    return true;
}
