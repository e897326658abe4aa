#include "ShortCutCatalogue.h"

ShortCutInfo* ShortCutCatalogue::FindShortCut(const std::string& name) {
    const auto found = m_ShortCutMap.find(name);
    return found == m_ShortCutMap.end() ? nullptr : &found->second;
}

bool ShortCutCatalogue::InsertShortCut(const ShortCutInfo& record) {
    const auto [entry, inserted] = m_ShortCutMap.try_emplace(record.Name, record);
    if (inserted && entry->second.HotKey.GetValue().HasKey()) {
        // A refusal keeps the value, so that the next EnableHotKeys(true) tries again.
        entry->second.HotKey.Register(entry->second.HotKey.GetValue());
    }
    return true;
}

bool ShortCutCatalogue::RemoveShortCut(const std::string& name) {
    const auto found = m_ShortCutMap.find(name);
    if (found == m_ShortCutMap.end()) {
        return false;
    }
    if (found->second.HotKey.GetValue().HasKey()) {
        found->second.HotKey.Clear();
    }
    m_ShortCutMap.erase(found);
    return true;
}

bool ShortCutCatalogue::ReKeyShortCut(const std::string& oldName) {
    const auto found = m_ShortCutMap.find(oldName);
    if (found == m_ShortCutMap.end() || found->second.Name == oldName) {
        return false;
    }
    if (m_ShortCutMap.contains(found->second.Name)) {
        found->second.Name = oldName;
        return false;
    }
    // Moving the node keeps the record itself, with its id and its registration.
    auto node = m_ShortCutMap.extract(found);
    node.key() = node.mapped().Name;
    m_ShortCutMap.insert(std::move(node));
    return true;
}

void ShortCutCatalogue::RefreshShortCutList() {
    ClearShortCutListBox();
    for (const auto& [name, record] : m_ShortCutMap) {
        AddToShortCutListBox(record.Name);
    }
}

void ShortCutCatalogue::EnableHotKeys(bool enable) {
    for (auto& [name, record] : m_ShortCutMap) {
        if (!record.HotKey.GetValue().HasKey()) {
            continue;
        }
        if (enable) {
            record.HotKey.Register();
        } else {
            record.HotKey.Unregister();
        }
    }
}

void ShortCutCatalogue::UnregisterAllHotKeys() {
    for (auto& [name, record] : m_ShortCutMap) {
        if (record.HotKey.GetValue().HasKey()) {
            record.HotKey.Clear();
        }
    }
}

void ShortCutCatalogue::ResetShortCutList() {
    UnregisterAllHotKeys();
    ClearShortCutListBox();
    ClearShortCutInfo();
}
