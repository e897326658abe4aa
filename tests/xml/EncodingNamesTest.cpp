/*
 * Checks the table of encoding names, the lookup from a name to its code page, and the comparison
 * of two names by code page. The lookup is tried on chosen spellings and then on the whole table,
 * so a new table entry is covered without a case of its own, but the expected counts must follow.
 */
#include "EncodingNames.h"
#include "CodePage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Encoding::CodePageForName;
using Encoding::EncodingsDiffer;

struct NameCase {
    std::string name;
    // 0 for the empty name, -1 for a name that is not known.
    int codePage;
};

// Blanks are not trimmed in general: cp1256 is found with one blank after it but not with two or
// with one in front, and utf-8 with a blank is unknown.
const NameCase kNameCases[] = {
    {"", 0},
    {"UTF-8", 65001},
    {"utf8", 65001},
    {"EUC-KR", 51949},
    {"ks_c_5601-1987", 949},
    {"Shift_JIS", 932},
    {"ISO-8859-1", 28591},
    {"US-ASCII", 20127},
    {"UTF-16", 1200},
    {"UTF-16BE", 1201},
    {"_iso-2022-jp$sio", 50222},
    {"x-chinese_cns", 20000},
    // Capitals "UTF-32" name the engine's 32-bit units, whatever follows; small letters the system's.
    {"UTF-32", 65005},
    {"UTF-32BE", 65005},
    {"UTF-32 and more", 65005},
    {"UTF-32" + std::string(200, 'x'), 65005},
    {"utf-32", 12000},
    {"Utf-32", 12000},
    {"utf-32be", 12001},
    {"utf-33", -1},
    {"cp1256 ", 1256},
    {"CP1256 ", 1256},
    {"cp1256  ", -1},
    {" cp1256", -1},
    {"utf-8 ", -1},
    {"windows-1252\n", -1},
    {std::string(100, 'a'), -1},
};

TEST(EncodingNamesTest, CodePageForNameFollowsItsRules) {
    for (const auto& c : kNameCases) {
        EXPECT_EQ(CodePageForName(c.name), c.codePage) << '"' << c.name << '"';
    }
}

TEST(EncodingNamesTest, TableHoldsEveryNameOnceInLowerCase) {
    std::set<std::string_view> names;
    std::set<int> codePages;
    for (const auto& entry : Encoding::EncodingNames()) {
        // The second member is false when the name is already in the set, which catches
        // duplicates.
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        codePages.insert(entry.codePage);
        for (char c : entry.name) {
            EXPECT_FALSE(c >= 'A' && c <= 'Z') << entry.name;
        }
    }
    EXPECT_EQ(names.size(), 365u);
    EXPECT_EQ(codePages.size(), 110u);
}

TEST(EncodingNamesTest, EveryNameIsFoundInAnyLetterCase) {
    for (const auto& entry : Encoding::EncodingNames()) {
        EXPECT_EQ(CodePageForName(entry.name), entry.codePage) << entry.name;
        std::string upper(entry.name);
        for (char& c : upper) {
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        // Raising the letters turns utf-32be into UTF-32BE, which the capitals rule sends to 65005
        // instead of the table's 12001.
        const int expected = upper.starts_with("UTF-32") ? 65005 : entry.codePage;
        EXPECT_EQ(CodePageForName(upper), expected) << upper;
    }
}

TEST(EncodingNamesTest, EncodingsDifferComparesCodePagesWithTheAnsiOneForEmpty) {
    // The cases with an empty name depend on the ANSI code page; those for windows-1252 and cp949
    // expect it to be either 1252 or 949.
    const bool korean = Text::AnsiCodePage() == 949;
    struct Case {
        const char* a;
        const char* b;
        bool differ;
    };
    // An unknown name never counts as different, so nonsense against UTF-8 gives false.
    const Case cases[] = {
        {"", "", false},
        {"UTF-8", "", true},
        {"utf-8", "UTF8", false},
        {"UTF-16", "utf-16le", false},
        {"UTF-32", "utf-32", true},
        {"euc-kr", "", true}, // 51949 is never the ANSI code page, not even on Korean systems
        {"windows-1252", "", korean},
        {"", "cp949", !korean},
        {"nonsense", "UTF-8", false},
        {"UTF-8", "utf-33", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodingsDiffer(c.a, c.b), c.differ) << '"' << c.a << "\" \"" << c.b << '"';
        // Swapping the names must not change the answer.
        EXPECT_EQ(EncodingsDiffer(c.b, c.a), c.differ) << '"' << c.b << "\" \"" << c.a << '"';
    }
}

} // namespace
