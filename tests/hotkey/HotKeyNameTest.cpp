// The display text of a hot key, with key names as the installed keyboard layout gives them (Wine's
// names are not Windows' names, so they are asked of the system, never written down here).
#include "orvo/HotKey.h"

#include "OwnErrorLog.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Orvo::HotKey;

// The system's name for a scan code, with or without the extended-key flag.
std::string SystemNameOfScanCode(UINT scanCode, bool extended) {
    std::array<char, 256> name{};
    const LONG lParam = static_cast<LONG>((scanCode | (extended ? 0x100u : 0u)) << 16);
    GetKeyNameTextA(lParam, name.data(), static_cast<int>(name.size()));
    return name.data();
}

std::string SystemName(std::uint32_t vk, bool extended) {
    return SystemNameOfScanCode(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC), extended);
}

TEST(KeyNames, OrdinaryKeysAreNamedWithoutTheExtendedFlag) {
    for (const std::uint32_t vk :
         {std::uint32_t{'X'}, std::uint32_t{'5'}, std::uint32_t{VK_F5}, std::uint32_t{VK_SPACE},
          std::uint32_t{VK_RETURN}, std::uint32_t{VK_ESCAPE}, std::uint32_t{VK_NUMPAD7},
          std::uint32_t{VK_MULTIPLY}}) {
        SCOPED_TRACE(vk);
        const std::string name = HotKey::VirtualKeyToString(vk);
        EXPECT_EQ(name, SystemName(vk, false));
        if (MapVirtualKeyA(vk, MAPVK_VK_TO_VSC) != 0) {
            EXPECT_FALSE(name.empty());
        }
    }
}

TEST(KeyNames, NavigationKeysAreNotNamedAsTheKeypadKeysThatShareTheirScanCodes) {
    for (const std::uint32_t vk : {VK_PRIOR, VK_NEXT, VK_END, VK_HOME, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN,
                                   VK_INSERT, VK_DELETE, VK_DIVIDE, VK_NUMLOCK}) {
        SCOPED_TRACE(vk);
        const std::string name = HotKey::VirtualKeyToString(vk);
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name, SystemName(vk, true));
    }
    // Home and keypad 7 share a scan code; only the flag tells them apart.
    const UINT homeScan = MapVirtualKeyA(VK_HOME, MAPVK_VK_TO_VSC);
    EXPECT_NE(HotKey::VirtualKeyToString(VK_HOME), SystemNameOfScanCode(homeScan, false));
    const UINT deleteScan = MapVirtualKeyA(VK_DELETE, MAPVK_VK_TO_VSC);
    EXPECT_NE(HotKey::VirtualKeyToString(VK_DELETE), SystemNameOfScanCode(deleteScan, false));
}

// The Apps key, like the Win keys, sends only an extended scan code: without the flag that scan
// code names no key, and a live hot key on it would show as none.
TEST(KeyNames, TheAppsKeyIsNamedAsTheExtendedKeyItIs) {
    ASSERT_NE(MapVirtualKeyA(VK_APPS, MAPVK_VK_TO_VSC), 0u) << "the layout has no Apps key";
    const std::string name = HotKey::VirtualKeyToString(VK_APPS);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name, SystemName(VK_APPS, true));
    EXPECT_EQ(HotKey::ValueToString({MOD_CONTROL, VK_APPS}), "Ctrl + " + name);
}

TEST(KeyNames, AKeyWithoutANameGivesTheEmptyTextAndAnErrorRecord) {
    // No layout has a key for this code, so the system has no scan code and no name for it.
    constexpr std::uint32_t kNoSuchKey = 0xFF;
    ASSERT_EQ(SystemName(kNoSuchKey, false), "");
    const gui::OwnErrorLog log;
    SetLastError(0);
    EXPECT_EQ(HotKey::VirtualKeyToString(kNoSuchKey), "");
    const auto records = log.Records();
    const auto found = std::count_if(records.begin(), records.end(), [](const std::string& text) {
        return text.starts_with("Orvo::HotKey::VirtualKeyToString GetKeyNameText() Failed Code [");
    });
    EXPECT_GE(found, 1);
    // The display text then ends after the separator.
    EXPECT_EQ(HotKey::ValueToString({MOD_CONTROL, kNoSuchKey}), "Ctrl + ");
}

struct DisplayCase {
    HotKeyValue value;
    const char* modifierText;
};

class DisplayText : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayText, IsTheModifierNamesThenTheKeyName) {
    const HotKeyValue value = GetParam().value;
    const std::string expected =
        value.HasKey() ? GetParam().modifierText + HotKey::VirtualKeyToString(value.vk) : std::string();
    EXPECT_EQ(HotKey::ValueToString(value), expected);
    HotKey key(nullptr);
    key.SetValue(value);
    EXPECT_EQ(key.ToString(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DisplayText,
    testing::Values(DisplayCase{{0, 0}, ""}, DisplayCase{{0x6, 0}, ""}, DisplayCase{{0, VK_F5}, ""},
                    DisplayCase{{0x3, 'X'}, "Alt Ctrl + "}, DisplayCase{{0x6, VK_F5}, "Ctrl Shift + "},
                    DisplayCase{{0xF, 'X'}, "Alt Ctrl Shift Win + "}, DisplayCase{{0x4000, 'X'}, ""},
                    DisplayCase{{0x4008, VK_HOME}, "Win + "}, DisplayCase{{0x8, VK_NUMPAD7}, "Win + "}));

TEST(DisplayText, NamesTheKeyAsTheLayoutDoes) {
    EXPECT_EQ(HotKey::ValueToString({0x3, 'X'}), "Alt Ctrl + " + SystemName('X', false));
    EXPECT_EQ(HotKey::ValueToString({0, VK_HOME}), SystemName(VK_HOME, true));
}

TEST(StoredText, IsTheObjectsOwnValue) {
    HotKey key(nullptr);
    EXPECT_EQ(key.ToStoredString(), "0|0");
    key.SetValue({3, 88});
    EXPECT_EQ(key.ToStoredString(), "3|88");
}

} // namespace
