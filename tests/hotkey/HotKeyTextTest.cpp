// The stored form of the catalogue file and the modifier names: the parts of a hot key's text that
// need no system service.
#include "orvo/HotKeyText.h"

#include <gtest/gtest.h>

namespace {

using Orvo::HotKeyText::ModifierToString;
using Orvo::HotKeyText::ParseStoredString;
using Orvo::HotKeyText::PressableCombination;
using Orvo::HotKeyText::ToStoredString;

struct StoredCase {
    const char* text;
    HotKeyValue expected;
};

class StoredFormReading : public testing::TestWithParam<StoredCase> {};

TEST_P(StoredFormReading, ReadsLeniently) {
    const HotKeyValue read = ParseStoredString(GetParam().text);
    EXPECT_EQ(read.modifier, GetParam().expected.modifier);
    EXPECT_EQ(read.vk, GetParam().expected.vk);
}

INSTANTIATE_TEST_SUITE_P(Table, StoredFormReading,
                         testing::Values(StoredCase{"3|88", {3, 88}}, StoredCase{" 3 | 88 ", {3, 88}},
                                         StoredCase{"\t3\r\n|\n88", {3, 88}}, StoredCase{"3,88", {3, 88}},
                                         StoredCase{"3|88trailing", {3, 88}}, StoredCase{"0|0", {0, 0}},
                                         StoredCase{"0|116", {0, 116}}, StoredCase{"16384|88", {16384, 88}},
                                         StoredCase{"4294967295|4294967295", {4294967295u, 4294967295u}},
                                         // The key of an unreadable text stays 0: no hot key.
                                         StoredCase{"3|0", {3, 0}}, StoredCase{"", {0, 0}},
                                         StoredCase{"abc", {0, 0}}, StoredCase{"3", {3, 0}},
                                         StoredCase{"3|", {3, 0}}, StoredCase{"|88", {0, 0}},
                                         StoredCase{"3||88", {3, 0}}, StoredCase{"3|x88", {3, 0}},
                                         StoredCase{"-3|88", {0, 0}}, StoredCase{"3|-88", {3, 0}},
                                         // Too large for 32 bits: the read fails, and so does the next.
                                         StoredCase{"4294967296|88", {0, 0}},
                                         StoredCase{"3|4294967296", {3, 0}},
                                         StoredCase{"99999999999999999999999|88", {0, 0}}));

TEST(StoredForm, WritesDecimalNumbersJoinedByABar) {
    EXPECT_EQ(ToStoredString({3, 88}), "3|88");
    EXPECT_EQ(ToStoredString({0, 0}), "0|0");
    EXPECT_EQ(ToStoredString({15, 116}), "15|116");
    EXPECT_EQ(ToStoredString({4294967295u, 4294967295u}), "4294967295|4294967295");
}

TEST(StoredForm, ReadsBackWhatItWrites) {
    for (const HotKeyValue value :
         {HotKeyValue{3, 88}, HotKeyValue{0, 0}, HotKeyValue{0x4008, 0xFE}, HotKeyValue{4294967295u, 1}}) {
        EXPECT_EQ(ParseStoredString(ToStoredString(value)), value);
    }
}

// Values a hand-edited file may hold, as the system takes them: it registers both kinds below and
// sends the first with the four bits alone, and never sends the second at all.
TEST(StoredForm, StandsForTheCombinationKeysCanPress) {
    const struct {
        HotKeyValue stored;
        HotKeyValue pressable;
    } cases[] = {
        {{3, 88}, {3, 88}},
        {{0, 0x70}, {0, 0x70}},
        {{15, 0xFE}, {15, 0xFE}},
        {{3, 1}, {3, 1}},
        // Bits beyond Alt, Ctrl, Shift and Win (the no-repeat flag among them) are not the key's.
        {{0x4000 | 3, 88}, {3, 88}},
        {{0x10000 | 15, 88}, {15, 88}},
        {{0xFFFFFFF0u, 88}, {0, 88}},
        // No key has such a code: whatever the modifiers, no hot key.
        {{3, 0xFF}, {0, 0}},
        {{3, 0x100 + 88}, {0, 0}},
        {{3, 0x10000 + 88}, {0, 0}},
        {{3, 4294967295u}, {0, 0}},
        {{3, 0}, {0, 0}},
    };
    for (const auto& [stored, pressable] : cases) {
        EXPECT_EQ(PressableCombination(stored), pressable) << ToStoredString(stored);
    }
}

TEST(ModifierNames, FollowTheFixedOrderWhateverBitsAreSet) {
    EXPECT_EQ(ModifierToString(0), "");
    EXPECT_EQ(ModifierToString(0x1), "Alt ");
    EXPECT_EQ(ModifierToString(0x2), "Ctrl ");
    EXPECT_EQ(ModifierToString(0x4), "Shift ");
    EXPECT_EQ(ModifierToString(0x8), "Win ");
    EXPECT_EQ(ModifierToString(0x3), "Alt Ctrl ");
    EXPECT_EQ(ModifierToString(0xC), "Shift Win ");
    EXPECT_EQ(ModifierToString(0xF), "Alt Ctrl Shift Win ");
    // Bits outside the four have no name.
    EXPECT_EQ(ModifierToString(0x4000), "");
    EXPECT_EQ(ModifierToString(0xFFFFFFF6u), "Ctrl Shift ");
}

TEST(HotKeyValueTest, HasAKeyOnlyWithAVirtualKeyCode) {
    EXPECT_FALSE(HotKeyValue{}.HasKey());
    EXPECT_FALSE((HotKeyValue{2, 0}.HasKey()));
    EXPECT_TRUE((HotKeyValue{0, 0x74}.HasKey()));
    EXPECT_TRUE((HotKeyValue{3, 88}.HasKey()));
}

TEST(HotKeyValueTest, IsEqualOnlyWhenBothFieldsAre) {
    EXPECT_EQ(HotKeyValue{}, (HotKeyValue{0, 0}));
    EXPECT_EQ((HotKeyValue{3, 88}), (HotKeyValue{3, 88}));
    EXPECT_NE((HotKeyValue{3, 88}), (HotKeyValue{2, 88}));
    EXPECT_NE((HotKeyValue{3, 88}), (HotKeyValue{3, 89}));
    EXPECT_NE((HotKeyValue{88, 3}), (HotKeyValue{3, 88}));
}

} // namespace
