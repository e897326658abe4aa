// The catalogue's operations on a real window: key order, what each change does to the entries,
// to their system-wide hot keys and to the list.
#include "CatalogueWindow.h"

#include "HeldBySystem.h"
#include "OwnErrorLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Hot keys are system-wide and test processes run side by side: the catalogue's tests take
// Alt+Shift+Win with a key no other test uses.
constexpr std::uint32_t kMods = MOD_ALT | MOD_SHIFT | MOD_WIN;

// Windows gives letter keys their uppercase ASCII codes as virtual-key codes, so a capital can be
// cast directly: 'A' gives 65 and 'E' gives 69. Callers must pass a capital, because the lowercase
// codes belong to other keys.
HotKeyValue Combination(char key) {
    return {kMods, static_cast<std::uint32_t>(key)};
}

// Keeps the map's own iteration order, so comparing the result with a literal list checks the
// order of the entries as well as which ones exist.
Names Keys(const ShortCutCatalogue::ShortCutMap& map) {
    Names keys;
    for (const auto& [key, record] : map) {
        keys.push_back(key);
    }
    return keys;
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty catalogue on its
// own window.
class CatalogueTest : public testing::Test {
protected:
    // This body runs before the member is destroyed, so the hot keys are released while the window
    // they were registered for still exists.
    ~CatalogueTest() override { catalogue.UnregisterAllHotKeys(); }

    CatalogueWindow catalogue;
};

TEST_F(CatalogueTest, KeysAndTheListFollowUnsignedByteOrder) {
    // The names go in out of order, and the empty string is accepted as a name like the others.
    for (const char* name : {"work", "Work", "Zeta", "alpha", "Wor", "\xB0\xA1 high", "_under", ""}) {
        ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record(name)));
    }
    catalogue.RefreshShortCutList();
    // A prefix sorts before the longer name, so "" leads and "Wor" precedes "Work". After that the
    // first byte decides: 'Z' is 0x5A, '_' 0x5F, 'a' 0x61, 'w' 0x77 and the last name starts with
    // 0xB0. Compared as signed char, 0xB0 would be negative and would sort ahead of the letters.
    const Names expected{"", "Wor", "Work", "Zeta", "_under", "alpha", "work", "\xB0\xA1 high"};
    EXPECT_EQ(Keys(catalogue.m_ShortCutMap), expected);
    EXPECT_EQ(catalogue.ListItems(), expected);
    ASSERT_NE(catalogue.FindShortCut("work"), nullptr);
    EXPECT_EQ(catalogue.FindShortCut("work")->Name, "work");
    EXPECT_EQ(catalogue.FindShortCut("WORK"), nullptr);
    EXPECT_EQ(catalogue.FindShortCut("wor"), nullptr);
}

TEST_F(CatalogueTest, TheFoundRecordIsTheEntryItself) {
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Notes", {}, "C:\\old.exe")));
    // Writes through the returned pointer and then reads through the map. If the lookup handed out
    // a copy, the map would still show the old path.
    catalogue.FindShortCut("Notes")->Path = "C:\\new.exe";
    EXPECT_EQ(catalogue.m_ShortCutMap.at("Notes").Path, "C:\\new.exe");
}

TEST_F(CatalogueTest, InsertingRegistersOnlyRecordsWithAKey) {
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Keyed", Combination('A'))));
    // Ctrl without a key is no hot key.
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("ModifierOnly", {MOD_CONTROL, 0})));
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("None")));
    EXPECT_TRUE(catalogue.FindShortCut("Keyed")->HotKey.IsRegistered());
    EXPECT_TRUE(HeldBySystem(Combination('A')));
    EXPECT_FALSE(catalogue.FindShortCut("ModifierOnly")->HotKey.IsRegistered());
    EXPECT_FALSE(catalogue.FindShortCut("None")->HotKey.IsRegistered());
}

TEST_F(CatalogueTest, InsertingANameThatIsAlreadyAKeyChangesNothing) {
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Notes", {}, "C:\\first.exe")));
    // Differs from the stored entry in both path and combination, so that overwriting either field
    // would show up below.
    const ShortCutInfo refused = catalogue.Record("Notes", Combination('B'), "C:\\second.exe");
    // True here means that the name is present, not that this record was stored. A caller cannot
    // tell from the result that the record was dropped.
    EXPECT_TRUE(catalogue.InsertShortCut(refused));
    EXPECT_EQ(catalogue.m_ShortCutMap.size(), 1u);
    EXPECT_EQ(catalogue.FindShortCut("Notes")->Path, "C:\\first.exe");
    EXPECT_EQ(catalogue.FindShortCut("Notes")->HotKey.GetValue(), HotKeyValue{});
    EXPECT_FALSE(HeldBySystem(Combination('B')));
    // Letter case counts: this one is another entry.
    EXPECT_TRUE(catalogue.InsertShortCut(catalogue.Record("notes")));
    EXPECT_EQ(Keys(catalogue.m_ShortCutMap), (Names{"Notes", "notes"}));
}

TEST_F(CatalogueTest, ARefusedRegistrationKeepsTheValueAndIsTriedAgain) {
    const HotKeyValue combination = Combination('C');
    // With a null window the hot key belongs to the calling thread. The system grants a
    // combination once, so the catalogue's own request for it is refused even though it comes from
    // the same process.
    ASSERT_TRUE(RegisterHotKey(nullptr, 0xBFF1, combination.modifier, combination.vk));
    // The insertion succeeds although the registration is refused: the entry is stored with its
    // value and is merely not registered.
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Busy", combination)));
    const ShortCutInfo& entry = *catalogue.FindShortCut("Busy");
    EXPECT_FALSE(entry.HotKey.IsRegistered());
    EXPECT_EQ(entry.HotKey.GetValue(), combination);

    ASSERT_TRUE(UnregisterHotKey(nullptr, 0xBFF1));
    // Switching off and on again is what makes the catalogue ask once more. The value has to
    // survive both the refusal and the switching off, or there would be nothing to ask for.
    catalogue.EnableHotKeys(false);
    catalogue.EnableHotKeys(true);
    EXPECT_TRUE(entry.HotKey.IsRegistered());
    EXPECT_TRUE(HeldBySystem(combination));
}

// Records of this catalogue's window among those written since the log was opened.
std::vector<std::string> RecordsOf(const gui::OwnErrorLog& log, HWND window) {
    // The brackets are part of the search text so that the handle matches as a whole: window 12
    // must not match a record that says "Hwnd [123]".
    const std::string ours = "Hwnd [" + std::to_string(reinterpret_cast<INT_PTR>(window)) + "]";
    std::vector<std::string> found;
    for (const std::string& record : log.Records()) {
        if (record.find(ours) != std::string::npos) {
            found.push_back(record);
        }
    }
    return found;
}

TEST_F(CatalogueTest, EntriesOnOneCombinationShareOneRegistrationThroughEveryChange) {
    const HotKeyValue shared = Combination('S');
    const gui::OwnErrorLog log;
    // The insertion order B, A, C differs from the key order A, B, C. That lets the checks below
    // tell the first inserted entry from the first in key order.
    for (const char* name : {"B", "A", "C"}) {
        ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record(name, shared)));
    }
    // Lists the entries that hold a registration themselves, in key order. An entry that merely
    // shares the combination has the value but is not listed.
    const auto registered = [&] {
        Names names;
        for (const auto& [key, record] : catalogue.m_ShortCutMap) {
            if (record.HotKey.IsRegistered()) {
                names.push_back(key);
            }
        }
        return names;
    };
    // The first inserted asked the system; the others asked for nothing and were refused nothing.
    EXPECT_EQ(registered(), (Names{"B"}));
    EXPECT_TRUE(catalogue.HotKeyHeldByCatalogue(shared));
    EXPECT_TRUE(HeldBySystem(shared));

    // The editor's opening releases the one registration, its closing makes it again for the first
    // in key order.
    catalogue.EnableHotKeys(false);
    EXPECT_TRUE(registered().empty());
    EXPECT_FALSE(catalogue.HotKeyHeldByCatalogue(shared));
    EXPECT_FALSE(HeldBySystem(shared));
    catalogue.EnableHotKeys(true);
    EXPECT_EQ(registered(), (Names{"A"}));

    // Removing the holder hands the combination to the next entry on it; removing one that shares
    // it leaves the holder alone.
    ASSERT_TRUE(catalogue.RemoveShortCut("A"));
    // B and C are left, and B comes first in key order, so it takes over. The combination stays
    // registered as long as an entry uses it.
    EXPECT_EQ(registered(), (Names{"B"}));
    ASSERT_TRUE(catalogue.RemoveShortCut("C"));
    EXPECT_EQ(registered(), (Names{"B"}));
    EXPECT_TRUE(HeldBySystem(shared));
    // B is the last entry on the combination, so there is nobody to hand it to and the system gets
    // it back.
    ASSERT_TRUE(catalogue.RemoveShortCut("B"));
    EXPECT_FALSE(catalogue.HotKeyHeldByCatalogue(shared));
    EXPECT_FALSE(HeldBySystem(shared));
    // A sharing entry that asked the system anyway would be refused and leave a record here, even
    // if the end result looked the same.
    EXPECT_TRUE(RecordsOf(log, catalogue.Handle()).empty());
}

TEST_F(CatalogueTest, UnregisteringAllClearsEntriesThatShareACombinationWithoutARecord) {
    const gui::OwnErrorLog log;
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("One", Combination('T'))));
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Two", Combination('T'))));
    // "One" holds the registration and "Two" only shares it. Releasing "Two" at the system as well
    // would fail and be logged, so both values must be cleared with a single release.
    catalogue.UnregisterAllHotKeys();
    EXPECT_EQ(catalogue.FindShortCut("One")->HotKey.GetValue(), HotKeyValue{});
    EXPECT_EQ(catalogue.FindShortCut("Two")->HotKey.GetValue(), HotKeyValue{});
    EXPECT_FALSE(HeldBySystem(Combination('T')));
    EXPECT_TRUE(RecordsOf(log, catalogue.Handle()).empty());
}

TEST_F(CatalogueTest, ACombinationHeldElsewhereIsStillAskedForAndLoggedForEachEntry) {
    const HotKeyValue busy = Combination('U');
    ASSERT_TRUE(RegisterHotKey(nullptr, 0xBFF2, busy.modifier, busy.vk));
    const gui::OwnErrorLog log;
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("One", busy)));
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Two", busy)));
    // Neither entry got the combination, so the catalogue does not count as its holder. That is
    // why "Two" is also put to the system instead of silently sharing with "One".
    EXPECT_FALSE(catalogue.HotKeyHeldByCatalogue(busy));
    // Refused by the system, not held by the catalogue: a real failure, one record per entry.
    const auto records = RecordsOf(log, catalogue.Handle());
    ASSERT_EQ(records.size(), 2u);
    for (const std::string& record : records) {
        // 1409 is the Windows error ERROR_HOTKEY_ALREADY_REGISTERED.
        EXPECT_NE(record.find("Orvo::HotKey::Register Code [1409]"), std::string::npos) << record;
    }
    ASSERT_TRUE(UnregisterHotKey(nullptr, 0xBFF2));
}

TEST_F(CatalogueTest, ACombinationHeldOutsideTheCatalogueIsShownBusyAndRetriedOneItHoldsItselfIsNot) {
    const HotKeyValue outside = Combination('V');
    const HotKeyValue shared = Combination('W');
    ASSERT_TRUE(RegisterHotKey(nullptr, 0xBFF2, outside.modifier, outside.vk));
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Outside", outside)));
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("First", shared)));
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Second", shared)));
    const ShortCutInfo& held = *catalogue.FindShortCut("Outside");
    const ShortCutInfo& second = *catalogue.FindShortCut("Second");
    // Being unregistered is not enough to count as held elsewhere. "Outside" and "Second" are both
    // unregistered, but the catalogue itself holds the combination of "Second" through "First".
    EXPECT_TRUE(catalogue.IsHeldElsewhere(held));
    EXPECT_EQ(catalogue.HotKeyDisplayText(held), held.HotKey.ToString() + " busy");
    // The catalogue's own entry holds the second's combination: pressing it opens both.
    EXPECT_FALSE(second.HotKey.IsRegistered());
    EXPECT_FALSE(catalogue.IsHeldElsewhere(second));
    EXPECT_EQ(catalogue.HotKeyDisplayText(second), second.HotKey.ToString());

    // The result says whether the retry gained anything: false while the outside registration
    // stands, true once it is gone and "Outside" gets its hot key.
    EXPECT_FALSE(catalogue.RetryHotKeysHeldElsewhere()) << "still held";
    ASSERT_TRUE(UnregisterHotKey(nullptr, 0xBFF2));
    EXPECT_TRUE(catalogue.RetryHotKeysHeldElsewhere());
    EXPECT_TRUE(held.HotKey.IsRegistered());
    EXPECT_EQ(catalogue.HotKeyDisplayText(held), held.HotKey.ToString());
    EXPECT_FALSE(second.HotKey.IsRegistered()) << "a combination the catalogue holds is not asked for again";
}

TEST_F(CatalogueTest, RemovingReleasesTheHotKeyAndErasesTheEntry) {
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Gone", Combination('D'))));
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Stays")));
    // Lookup for removal is case-sensitive too: "gone" matches no key, so the call returns false
    // and both entries stay.
    EXPECT_FALSE(catalogue.RemoveShortCut("gone"));
    EXPECT_EQ(catalogue.m_ShortCutMap.size(), 2u);
    EXPECT_TRUE(catalogue.RemoveShortCut("Gone"));
    EXPECT_FALSE(HeldBySystem(Combination('D')));
    EXPECT_EQ(Keys(catalogue.m_ShortCutMap), (Names{"Stays"}));
    EXPECT_FALSE(catalogue.RemoveShortCut("Gone"));
}

TEST_F(CatalogueTest, AnEntryIsErasedEvenWhenReleasingItsHotKeyFails) {
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Stale", Combination('E'))));
    ShortCutInfo& entry = *catalogue.FindShortCut("Stale");
    // Released behind the entry's back, through a copy: the entry still believes it holds it.
    ASSERT_TRUE(ShortCutInfo(entry).HotKey.Unregister());
    const gui::OwnErrorLog log;
    // Built before the removal, because the reference to the entry is dead afterwards. 1419 is
    // ERROR_HOTKEY_NOT_REGISTERED; the modifier 13 is Alt 1 + Shift 4 + Win 8, and 69 is 'E'.
    const std::string refused = "Orvo::HotKey::Unregister Code [1419] Hwnd [" +
                                std::to_string(reinterpret_cast<INT_PTR>(catalogue.Handle())) + "] CtrlID [" +
                                std::to_string(entry.HotKey.GetCtrlId()) + "] Modifier[13] Vk[69]";
    EXPECT_TRUE(catalogue.RemoveShortCut("Stale"));
    EXPECT_TRUE(catalogue.m_ShortCutMap.empty());
    EXPECT_EQ(log.Count(refused), 1u);
}

TEST_F(CatalogueTest, EveryRecordMadeTakesAFreshId) {
    // Ids count up by one per record made. If this one gets 5, the cancelled record gets 6, the
    // first "Again" 7 and the second "Again" 8. Removing an entry does not give its id back.
    const ShortCutInfo first = catalogue.Record("A");
    {
        // An Add that is cancelled still used its id.
        const ShortCutInfo cancelled(catalogue.Handle());
        EXPECT_EQ(cancelled.HotKey.GetCtrlId(), first.HotKey.GetCtrlId() + 1);
    }
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Again")));
    // Taken as a plain number because the entry it comes from is removed before the comparison.
    const int before = catalogue.FindShortCut("Again")->HotKey.GetCtrlId();
    EXPECT_EQ(before, first.HotKey.GetCtrlId() + 2);
    ASSERT_TRUE(catalogue.RemoveShortCut("Again"));
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Again")));
    EXPECT_EQ(catalogue.FindShortCut("Again")->HotKey.GetCtrlId(), before + 1);
    // A copy inside the catalogue keeps the id of the record it was made from.
    const ShortCutInfo record = catalogue.Record("Copied");
    ASSERT_TRUE(catalogue.InsertShortCut(record));
    EXPECT_EQ(catalogue.FindShortCut("Copied")->HotKey.GetCtrlId(), record.HotKey.GetCtrlId());
}

TEST_F(CatalogueTest, TheEditorsOpeningAndClosingLeavesEveryWorkingHotKeyWorking) {
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("One", Combination('F'))));
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Two", Combination('G'))));
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Keyless", {MOD_ALT, 0})));
    // Opened after the insertions, so it covers just the switching off and on.
    const gui::OwnErrorLog log;
    catalogue.EnableHotKeys(false);
    EXPECT_FALSE(HeldBySystem(Combination('F')));
    EXPECT_FALSE(HeldBySystem(Combination('G')));
    // Switching off releases the registration but keeps the value, unlike UnregisterAllHotKeys,
    // which resets it to an empty HotKeyValue.
    EXPECT_EQ(catalogue.FindShortCut("One")->HotKey.GetValue(), Combination('F'));
    catalogue.EnableHotKeys(true);
    EXPECT_TRUE(catalogue.FindShortCut("One")->HotKey.IsRegistered());
    EXPECT_TRUE(catalogue.FindShortCut("Two")->HotKey.IsRegistered());
    EXPECT_TRUE(HeldBySystem(Combination('F')));
    EXPECT_TRUE(HeldBySystem(Combination('G')));
    EXPECT_FALSE(catalogue.FindShortCut("Keyless")->HotKey.IsRegistered());
    // The keyless entry was skipped both ways: nothing refused, nothing logged.
    const std::string ours = "Hwnd [" + std::to_string(reinterpret_cast<INT_PTR>(catalogue.Handle())) + "]";
    for (const std::string& record : log.Records()) {
        EXPECT_EQ(record.find(ours), std::string::npos) << record;
    }
}

TEST_F(CatalogueTest, UnregisteringAllClearsTheHotKeysAndKeepsTheEntries) {
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("One", Combination('H'))));
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Two")));
    catalogue.UnregisterAllHotKeys();
    EXPECT_EQ(Keys(catalogue.m_ShortCutMap), (Names{"One", "Two"}));
    EXPECT_FALSE(catalogue.FindShortCut("One")->HotKey.IsRegistered());
    EXPECT_EQ(catalogue.FindShortCut("One")->HotKey.GetValue(), HotKeyValue{});
    EXPECT_FALSE(HeldBySystem(Combination('H')));
}

TEST_F(CatalogueTest, ResetReleasesHotKeysAndEmptiesTheListAndDisplaysButNotTheCatalogue) {
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("One", Combination('I'))));
    catalogue.RefreshShortCutList();
    // Puts text in the name display, so that finding it empty after the reset means something.
    catalogue.ShowName("One");
    ASSERT_EQ(catalogue.ListItems(), (Names{"One"}));
    catalogue.ResetShortCutList();
    EXPECT_TRUE(catalogue.ListItems().empty());
    EXPECT_EQ(catalogue.ShownName(), "");
    // The window creates this control with a single space as its text, so an empty string shows
    // that it was really cleared.
    EXPECT_EQ(catalogue.HotKeyDisplay(), "");
    EXPECT_EQ(Keys(catalogue.m_ShortCutMap), (Names{"One"}));
    EXPECT_FALSE(HeldBySystem(Combination('I')));
}

TEST_F(CatalogueTest, AnEmptyCatalogueGivesAnEmptyList) {
    catalogue.RefreshShortCutList();
    EXPECT_TRUE(catalogue.ListItems().empty());
}

// One renaming case: the entry "Notes" is given newName beside a second entry "Work", and the
// remaining fields say what must come out. The key letter differs from case to case, so that
// parallel test processes do not compete for a combination.
struct Rename {
    const char* name;
    char key;
    const char* newName;
    // The expected result of ReKeyShortCut: false when the key stays as it was, whether the name
    // is unchanged or already taken.
    bool reKeyed;
    Names keysAfter;
    // The key to look the edited record up by afterwards, and also the name it must then carry.
    const char* nameAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Rename. Without it, failure messages would show the parameter as raw bytes.
void PrintTo(const Rename& rename, std::ostream* out) {
    *out << rename.name;
}

class ReKeying : public testing::TestWithParam<Rename> {
protected:
    ~ReKeying() override { catalogue.UnregisterAllHotKeys(); }

    CatalogueWindow catalogue;
};

TEST_P(ReKeying, LeavesTheKeyEqualToTheName) {
    const Rename& rename = GetParam();
    const HotKeyValue combination = Combination(rename.key);
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Notes", combination, "C:\\notes.exe")));
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Work")));
    ShortCutInfo& edited = *catalogue.FindShortCut("Notes");
    const int id = edited.HotKey.GetCtrlId();
    // The editor wrote the new fields into the entry, and its closing registered the hot keys again.
    catalogue.EnableHotKeys(false);
    // Changes the name inside the record only. The map still files it under "Notes" until
    // ReKeyShortCut is called with that old key.
    edited.Name = rename.newName;
    edited.Parameter = "-edited";
    catalogue.EnableHotKeys(true);

    EXPECT_EQ(catalogue.ReKeyShortCut("Notes"), rename.reKeyed);
    EXPECT_EQ(Keys(catalogue.m_ShortCutMap), rename.keysAfter);
    const ShortCutInfo* record = catalogue.FindShortCut(rename.nameAfter);
    ASSERT_NE(record, nullptr);
    // In the TakenName case the record was renamed to "Work", which is another entry's key. The
    // call returns false and the record's name is "Notes" again, while the edited parameter is
    // kept.
    EXPECT_EQ(record->Name, rename.nameAfter);
    EXPECT_EQ(record->Parameter, "-edited");
    // The same id and a live registration show that the hot key travelled with the record to its
    // new key.
    EXPECT_EQ(record->HotKey.GetCtrlId(), id);
    EXPECT_TRUE(record->HotKey.IsRegistered());
    EXPECT_TRUE(HeldBySystem(combination));
    for (const auto& [key, entry] : catalogue.m_ShortCutMap) {
        EXPECT_EQ(key, entry.Name);
    }
}

// In the letter-case example "Work" comes before "notes", since 'W' is 0x57 and 'n' 0x6E. The case
// names become part of the test names, where GoogleTest accepts letters and digits, so they
// contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    Renames, ReKeying,
    testing::Values(Rename{"NewName", 'J', "Memo", true, {"Memo", "Work"}, "Memo"},
                    Rename{"LetterCaseOnly", 'K', "notes", true, {"Work", "notes"}, "notes"},
                    Rename{"Unchanged", 'L', "Notes", false, {"Notes", "Work"}, "Notes"},
                    // Another entry's name: neither record may be lost.
                    Rename{"TakenName", 'M', "Work", false, {"Notes", "Work"}, "Notes"}),
    [](const testing::TestParamInfo<Rename>& test) { return std::string(test.param.name); });

} // namespace
