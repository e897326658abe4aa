#include "ShortCutCatalogue.h"

#include <algorithm>
#include <unordered_set>

ShortCutInfo* ShortCutCatalogue::FindShortCut(const std::string& name) {
    const auto found = m_ShortCutMap.find(name);
    return found == m_ShortCutMap.end() ? nullptr : &found->second;
}

bool ShortCutCatalogue::InsertShortCut(const ShortCutInfo& record) {
    const auto [entry, inserted] = m_ShortCutMap.try_emplace(record.Name, record);
    const HotKeyValue combination = entry->second.HotKey.GetValue();
    if (inserted && combination.HasKey()) {
        IndexHotKey(*entry, combination);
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
    // An entry that shares another entry's registration has nothing of its own to release.
    if (combination.HasKey() &&
        (found->second.HotKey.IsRegistered() || !HotKeyHeldByCatalogue(combination))) {
        found->second.HotKey.Clear();
    }
    UnindexHotKey(*found);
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
    // Out of the index while its key changes: the index is ordered by key.
    const HotKeyValue combination = found->second.HotKey.GetValue();
    UnindexHotKey(*found);
    // Moving the node keeps the record itself, with its id and its registration.
    auto node = m_ShortCutMap.extract(found);
    node.key() = node.mapped().Name;
    const auto moved = m_ShortCutMap.insert(std::move(node));
    if (combination.HasKey()) {
        IndexHotKey(*moved.position, combination);
    }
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
    m_HotKeysReleased = !enable;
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
    const auto held = RegisteredCombinations();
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
    // Released for the editor, whose capture field is to see every combination: the editor's end
    // asks for all of them again.
    if (m_HotKeysReleased) {
        return false;
    }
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

std::unordered_set<ShortCutCatalogue::HotKeyIndexKey> ShortCutCatalogue::RegisteredCombinations() const {
    std::unordered_set<HotKeyIndexKey> held;
    for (const auto& [name, record] : m_ShortCutMap) {
        if (record.HotKey.IsRegistered()) {
            held.insert(IndexKey(record.HotKey.GetValue()));
        }
    }
    return held;
}

void ShortCutCatalogue::UnregisterAllHotKeys() {
    const auto held = RegisteredCombinations();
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
    return std::ranges::any_of(EntriesOnHotKey(combination), [&](const HotKeyIndexEntry& indexed) {
        const Orvo::HotKey& hotKey = indexed.entry->second.HotKey;
        return hotKey.IsRegistered() && hotKey.GetValue() == combination;
    });
}

ShortCutCatalogue::HotKeyIndexKey ShortCutCatalogue::IndexKey(const HotKeyValue& combination) {
    return (HotKeyIndexKey{combination.modifier} << 32) | combination.vk;
}

bool ShortCutCatalogue::IndexOrder(const HotKeyIndexEntry& left, const HotKeyIndexEntry& right) {
    if (left.combination != right.combination) {
        return left.combination < right.combination;
    }
    return left.entry->first < right.entry->first;
}

std::span<const ShortCutCatalogue::HotKeyIndexEntry>
ShortCutCatalogue::EntriesOnHotKey(const HotKeyValue& combination) const {
    const auto [first, last] = std::ranges::equal_range(m_EntriesByHotKey, IndexKey(combination), {},
                                                        &HotKeyIndexEntry::combination);
    return {first, last};
}

void ShortCutCatalogue::IndexHotKey(ShortCutMap::value_type& entry, const HotKeyValue& combination) {
    const HotKeyIndexEntry indexed{IndexKey(combination), &entry};
    m_EntriesByHotKey.insert(std::ranges::upper_bound(m_EntriesByHotKey, indexed, IndexOrder), indexed);
}

void ShortCutCatalogue::UnindexHotKey(const ShortCutMap::value_type& entry) {
    // Looked for everywhere, not only under its combination: an editor may have changed the value
    // in place since the entry was indexed, and the index must never outlive the entry.
    std::erase_if(m_EntriesByHotKey,
                  [&](const HotKeyIndexEntry& indexed) { return indexed.entry == &entry; });
}

void ShortCutCatalogue::RebuildHotKeyIndex() {
    m_EntriesByHotKey.clear();
    // Its exact size at once: grown step by step, the array would leave its earlier, smaller
    // copies behind as touched but unused pages of the heap.
    m_EntriesByHotKey.reserve(static_cast<std::size_t>(std::ranges::count_if(
        m_ShortCutMap, [](const auto& entry) { return entry.second.HotKey.GetValue().HasKey(); })));
    for (auto& entry : m_ShortCutMap) {
        const HotKeyValue combination = entry.second.HotKey.GetValue();
        if (combination.HasKey()) {
            m_EntriesByHotKey.push_back({IndexKey(combination), &entry});
        }
    }
    // Built in key order: a stable sort by combination alone keeps key order within each.
    std::ranges::stable_sort(m_EntriesByHotKey, {}, &HotKeyIndexEntry::combination);
    // A shorter list than at the last rebuild keeps no room it no longer needs.
    m_EntriesByHotKey.shrink_to_fit();
}

void ShortCutCatalogue::RegisterFirstOnHotKey(const HotKeyValue& combination) {
    const std::span<const HotKeyIndexEntry> on = EntriesOnHotKey(combination);
    if (on.empty() || HotKeyHeldByCatalogue(combination)) {
        return;
    }
    on.front().entry->second.HotKey.Register();
}
