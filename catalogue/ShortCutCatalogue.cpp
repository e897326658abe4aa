#include "ShortCutCatalogue.h"

#include <unordered_set>

ShortCutInfo* ShortCutCatalogue::FindShortCut(const std::string& name) {
    const auto found = m_ShortCutMap.find(name);
    return found == m_ShortCutMap.end() ? nullptr : &found->second;
}

bool ShortCutCatalogue::InsertShortCut(const ShortCutInfo& record) {
    const auto [entry, inserted] = m_ShortCutMap.try_emplace(record.Name, record);
    const HotKeyValue combination = entry->second.HotKey.GetValue();
    if (inserted && combination.HasKey()) {
        IndexHotKey(entry->first, combination);
        // A refusal keeps the value, so that the next EnableHotKeys(true) tries again.
        if (!HotKeyHeldByCatalogue(combination)) {
            entry->second.HotKey.Register(combination);
        }
    }
    return true;
}

bool ShortCutCatalogue::RemoveShortCut(const std::string& name) {
    const auto found = m_ShortCutMap.find(name);
    if (found == m_ShortCutMap.end()) {
        return false;
    }
    const HotKeyValue combination = found->second.HotKey.GetValue();
    if (combination.HasKey()) {
        // An entry that shares another entry's registration has nothing of its own to release.
        if (found->second.HotKey.IsRegistered() || !HotKeyHeldByCatalogue(combination)) {
            found->second.HotKey.Clear();
        }
        UnindexHotKey(found->first, combination);
    }
    m_ShortCutMap.erase(found);
    if (combination.HasKey()) {
        RegisterFirstOnHotKey(combination);
    }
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
    const HotKeyValue combination = found->second.HotKey.GetValue();
    if (combination.HasKey()) {
        UnindexHotKey(oldName, combination);
        IndexHotKey(found->second.Name, combination);
    }
    // Moving the node keeps the record itself, with its id and its registration.
    auto node = m_ShortCutMap.extract(found);
    node.key() = node.mapped().Name;
    m_ShortCutMap.insert(std::move(node));
    return true;
}

void ShortCutCatalogue::RefreshShortCutList() {
    // A list on screen that repaints after every item takes minutes to refill with a long catalogue.
    SetShortCutListRedraw(false);
    ClearShortCutListBox();
    for (const auto& [name, record] : m_ShortCutMap) {
        AddToShortCutListBox(record.Name);
    }
    SetShortCutListRedraw(true);
}

void ShortCutCatalogue::EnableHotKeys(bool enable) {
    if (enable) {
        RebuildHotKeyIndex();
        for (auto& [name, record] : m_ShortCutMap) {
            const HotKeyValue combination = record.HotKey.GetValue();
            if (combination.HasKey() &&
                (record.HotKey.IsRegistered() || !HotKeyHeldByCatalogue(combination))) {
                record.HotKey.Register();
            }
        }
        return;
    }
    // Decided before any is released: an entry on a combination another entry holds has nothing
    // to release, whichever of the two comes first.
    std::unordered_set<HotKeyIndexKey> held;
    for (const auto& [name, record] : m_ShortCutMap) {
        if (record.HotKey.IsRegistered()) {
            held.insert(IndexKey(record.HotKey.GetValue()));
        }
    }
    for (auto& [name, record] : m_ShortCutMap) {
        const HotKeyValue combination = record.HotKey.GetValue();
        if (combination.HasKey() && (record.HotKey.IsRegistered() || !held.contains(IndexKey(combination)))) {
            record.HotKey.Unregister();
        }
    }
}

namespace {

// A kept combination that the system refused because it was already registered.
bool RefusedAsTaken(const Orvo::HotKey& hotKey) {
    return hotKey.GetValue().HasKey() && !hotKey.IsRegistered() && hotKey.WasRefusedAsTaken();
}

} // namespace

bool ShortCutCatalogue::IsHeldElsewhere(const ShortCutInfo& record) const {
    return RefusedAsTaken(record.HotKey) && !HotKeyHeldByCatalogue(record.HotKey.GetValue());
}

bool ShortCutCatalogue::RetryHotKeysHeldElsewhere() {
    bool registered = false;
    for (auto& [name, record] : m_ShortCutMap) {
        if (IsHeldElsewhere(record) && record.HotKey.Register()) {
            registered = true;
        }
    }
    return registered;
}

std::string ShortCutCatalogue::MarkedAsHeldElsewhere(const std::string& displayText) {
    return displayText + " busy";
}

std::string ShortCutCatalogue::HotKeyDisplayText(const ShortCutInfo& record) const {
    const std::string text = record.HotKey.ToString();
    return IsHeldElsewhere(record) ? MarkedAsHeldElsewhere(text) : text;
}

void ShortCutCatalogue::UnregisterAllHotKeys() {
    std::unordered_set<HotKeyIndexKey> held;
    for (const auto& [name, record] : m_ShortCutMap) {
        if (record.HotKey.IsRegistered()) {
            held.insert(IndexKey(record.HotKey.GetValue()));
        }
    }
    for (auto& [name, record] : m_ShortCutMap) {
        const HotKeyValue combination = record.HotKey.GetValue();
        if (!combination.HasKey()) {
            continue;
        }
        if (record.HotKey.IsRegistered() || !held.contains(IndexKey(combination))) {
            record.HotKey.Clear();
        } else {
            record.HotKey.SetValue({});
        }
    }
    RebuildHotKeyIndex();
}

void ShortCutCatalogue::ResetShortCutList() {
    UnregisterAllHotKeys();
    ClearShortCutListBox();
    ClearShortCutInfo();
}

bool ShortCutCatalogue::HotKeyHeldByCatalogue(const HotKeyValue& combination) const {
    const auto found = m_KeysByHotKey.find(IndexKey(combination));
    if (found == m_KeysByHotKey.end()) {
        return false;
    }
    for (const std::string& key : found->second) {
        const auto entry = m_ShortCutMap.find(key);
        if (entry != m_ShortCutMap.end() && entry->second.HotKey.IsRegistered() &&
            entry->second.HotKey.GetValue() == combination) {
            return true;
        }
    }
    return false;
}

ShortCutCatalogue::HotKeyIndexKey ShortCutCatalogue::IndexKey(const HotKeyValue& combination) {
    return (HotKeyIndexKey{combination.modifier} << 32) | combination.vk;
}

void ShortCutCatalogue::IndexHotKey(const std::string& key, const HotKeyValue& combination) {
    m_KeysByHotKey[IndexKey(combination)].insert(key);
}

void ShortCutCatalogue::UnindexHotKey(const std::string& key, const HotKeyValue& combination) {
    const auto found = m_KeysByHotKey.find(IndexKey(combination));
    if (found == m_KeysByHotKey.end()) {
        return;
    }
    found->second.erase(key);
    if (found->second.empty()) {
        m_KeysByHotKey.erase(found);
    }
}

void ShortCutCatalogue::RebuildHotKeyIndex() {
    m_KeysByHotKey.clear();
    for (const auto& [key, record] : m_ShortCutMap) {
        if (record.HotKey.GetValue().HasKey()) {
            IndexHotKey(key, record.HotKey.GetValue());
        }
    }
}

void ShortCutCatalogue::RegisterFirstOnHotKey(const HotKeyValue& combination) {
    const auto found = m_KeysByHotKey.find(IndexKey(combination));
    if (found == m_KeysByHotKey.end() || HotKeyHeldByCatalogue(combination)) {
        return;
    }
    if (ShortCutInfo* first = FindShortCut(*found->second.begin())) {
        first->HotKey.Register();
    }
}
