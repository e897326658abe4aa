#pragma once

// The catalogue of shortcuts held by the main dialog: the records, their hot keys, the list that
// mirrors them, the catalogue file and launching. The main dialog derives from it and fills in the
// few things only a window can give: its handle, its list box and its two displays.

#include "ShortCutInfo.h"

#include <windows.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

class ShortCutCatalogue {
public:
    // Keys compare byte by byte as unsigned values (as std::string does), letter case counting; the
    // order is that of the list, of the file and of the hot key search.
    using ShortCutMap = std::map<std::string, ShortCutInfo>;

    ShortCutCatalogue() = default;
    virtual ~ShortCutCatalogue() = default;
    ShortCutCatalogue(const ShortCutCatalogue&) = delete;
    ShortCutCatalogue& operator=(const ShortCutCatalogue&) = delete;

    // The entry itself: changes made through it change the catalogue.
    ShortCutInfo* FindShortCut(const std::string& name);
    // Takes a copy under the record's name and registers its hot key; a name already present leaves
    // everything as it was. True in both cases.
    bool InsertShortCut(const ShortCutInfo& record);
    // Releases and clears the entry's hot key, then erases it even if releasing failed. Another entry
    // on the same combination then takes the registration over.
    [[nodiscard]] bool RemoveShortCut(const std::string& name);
    // After an edit that changed the record found under oldName: moves it under its new Name, with
    // its id and registration. A new name that another entry already holds is refused and the record
    // gets its old name back, so that neither record is lost. True when the keys changed (the list
    // is then to be rebuilt).
    [[nodiscard]] bool ReKeyShortCut(const std::string& oldName);
    void RefreshShortCutList();
    // False releases every hot key and keeps its value; true registers them again.
    //
    // The system gives a combination to one registration only. Entries that share one (a hand-edited
    // file can hold such) make one registration, that of the first in key order, and every entry on
    // the combination launches when it is pressed; the others ask the system for nothing and write
    // no record.
    void EnableHotKeys(bool enable);
    // Asks the system again for every combination another program held at the last try, so that
    // it works as soon as that program lets go; nothing while EnableHotKeys(false) holds them
    // released. True when one of them is registered now.
    bool RetryHotKeysHeldElsewhere();
    // Whether pressing the record's combination does nothing because another program holds it:
    // the system refused it as taken, and no entry of the catalogue holds it itself.
    bool IsHeldElsewhere(const ShortCutInfo& record) const;
    // The hot key display of a record: the combination's display text, marked when another
    // program holds it ("Alt Ctrl + N busy": short, so that it fits the display).
    std::string HotKeyDisplayText(const ShortCutInfo& record) const;
    static std::string MarkedAsHeldElsewhere(const std::string& displayText);
    void UnregisterAllHotKeys();
    // Before records are taken over from the file: hot keys released, list and displays emptied.
    void ResetShortCutList();

    // Reads the catalogue file and takes its shortcuts over with their hot key values, none of them
    // registered yet; false when nothing could be read.
    bool ReadShortCutList();
    // ReadShortCutList, then every hot key registered.
    [[nodiscard]] bool LoadShortCutList();
    // Writes the whole catalogue to the file; false, after an error record, when the file could
    // not be written (the file then keeps what it held before).
    [[nodiscard]] bool SaveShortCutList();
    // What the user is to be told once after the load: the file could not be read, or its text could
    // not be kept as it stands, and where it will be kept before the first save replaces it. Empty
    // when there is nothing to tell.
    std::string CfgKeepingNotice() const;

    // Launching: the shortcut the name display shows, and every shortcut on a pressed combination.
    void OnLbnDblclkListParameter();
    void OnHotKey(UINT nHotKeyId, UINT nKey1, UINT nKey2);

    // Whether an entry of the catalogue holds the system's registration of the combination, so
    // that an entry on it that holds none launches all the same.
    bool HotKeyHeldByCatalogue(const HotKeyValue& combination) const;

    ShortCutMap m_ShortCutMap;
    // Relative to the current directory at each load and save.
    const std::string m_CfgFileName = "Vantrel.xml";

protected:
    // The window that owns the hot keys and receives WM_HOTKEY.
    virtual HWND ShortCutWindow() const = 0;
    virtual void ClearShortCutListBox() = 0;
    virtual void AddToShortCutListBox(const std::string& name) = 0;
    // Off while the list is rebuilt; on again repaints it once.
    virtual void SetShortCutListRedraw(bool redraw) = 0;
    // Empties the name and hot key displays.
    virtual void ClearShortCutInfo() = 0;
    // The text of the name display.
    virtual std::string ShownShortCutName() const = 0;

private:
    using HotKeyIndexKey = std::uint64_t;
    static HotKeyIndexKey IndexKey(const HotKeyValue& combination);

    // One entry of the catalogue on one combination. The entry is the map's own element, which
    // stays where it is for as long as it is in the map, even when ReKeyShortCut moves it under a
    // new key; so every erase from the map goes through RemoveShortCut.
    struct HotKeyIndexEntry {
        HotKeyIndexKey combination;
        ShortCutMap::value_type* entry;
    };
    static bool IndexOrder(const HotKeyIndexEntry& left, const HotKeyIndexEntry& right);

    void IndexHotKey(ShortCutMap::value_type& entry, const HotKeyValue& combination);
    void UnindexHotKey(const ShortCutMap::value_type& entry);
    void RebuildHotKeyIndex();
    // The index's entries on the combination, in key order.
    std::span<const HotKeyIndexEntry> EntriesOnHotKey(const HotKeyValue& combination) const;
    // The combinations some entry holds registered now, taken before any is released: an entry on
    // a combination another entry holds has nothing to release, whichever of the two comes first.
    std::unordered_set<HotKeyIndexKey> RegisteredCombinations() const;
    // Registers the first entry on the combination when no entry holds it.
    void RegisterFirstOnHotKey(const HotKeyValue& combination);

    // Every entry with a hot key, by combination and then in key order: the one place a pressed
    // hot key and a registration look for the entries on a combination. Kept by every operation
    // that changes an entry's key or combination; EnableHotKeys(true), which ends every edit, builds
    // it anew. A sorted array: a long list holds thousands, which a tree or hash of key copies
    // would keep in as many small blocks.
    std::vector<HotKeyIndexEntry> m_EntriesByHotKey;
    // Between EnableHotKeys(false) and EnableHotKeys(true): no combination is to be registered.
    bool m_HotKeysReleased = false;

    // Why the catalogue file found at the last load must not simply be replaced by the next save.
    enum class CfgKeeping {
        None,
        // It existed but could not be read; the catalogue starts empty.
        Unreadable,
        // Another program held it so that it could not be read: nothing is known to be wrong with
        // it, and the first save reads it again (ReadCfgHeldAtLoad) before anything replaces it.
        HeldAtLoad,
        // Read, but not as it stands: characters replaced in a conversion, bytes removed, or
        // entries dropped because their names were, or became, equal. A save would lose them.
        Altered,
    };
    void KeepCfgAtNextSave(CfgKeeping reason);
    // Takes in the entries of the file held at the load, once it can be read, beside the ones made
    // since, which keep a name both have.
    void ReadCfgHeldAtLoad();
    bool MoveCfgAside();

    // The catalogue file as the last load found it or the last save left it: a save replaces only
    // that file. One that another program wrote since, or one in the folder the process has moved
    // to, is the user's too, and is moved aside first (MoveForeignCfgAside).
    struct CfgStamp {
        std::wstring path; // full; empty when there was no file
        ULONGLONG size = 0;
        ULONGLONG written = 0;
        bool operator==(const CfgStamp&) const = default;
    };
    CfgStamp StampOfCfg() const;
    bool MoveForeignCfgAside();
    CfgStamp m_CfgSeen;

    // The file the next save first moves aside, under a name of its own, and that name: both full
    // paths, decided at the load so that the user can be told.
    CfgKeeping m_CfgKeeping = CfgKeeping::None;
    std::wstring m_CfgToKeepPath;
    std::wstring m_CfgKeptPath;
};
