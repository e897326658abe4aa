#include "TextConversion.h"
#include "CodePage.h"
#include "Conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

template <typename Out> struct Result {
    std::basic_string<Out> text;
    bool usedDefault = false;
};

// Converts as callers do: once for the length, once into a buffer of that length.
template <typename Out, typename In>
Result<Out> Convert(std::string_view from, std::string_view to, const std::basic_string<In>& source) {
    const int units = static_cast<int>(source.size());
    const auto needed = Encoding::ConvertText(from, to, source.data(), units, nullptr, 0);
    Result<Out> result;
    result.text.assign(static_cast<std::size_t>(needed.length), Out{});
    if (needed.length > 0) {
        const auto written =
            Encoding::ConvertText(from, to, source.data(), units, result.text.data(), needed.length);
        EXPECT_EQ(written.length, needed.length) << from << " → " << to;
        result.usedDefault = written.usedDefault;
    }
    return result;
}

TEST(TextConversionTest, From32BitUnits) {
    const std::u32string units = U"A\u07FF\uFFFF\U00010000";
    EXPECT_EQ(Convert<char>("UTF-32", "UTF-8", units).text, "A\xDF\xBF\xEF\xBF\xBF\xF0\x90\x80\x80");
    EXPECT_EQ(Convert<char16_t>("UTF-32", "UTF-16", units).text, u"A\u07FF\uFFFF\U00010000");
    EXPECT_TRUE(Convert<char>("UTF-32", "windows-1252", units).text.empty());
    EXPECT_TRUE(Convert<char>("UTF-32", "", units).text.empty());
}

TEST(TextConversionTest, From16BitUnitsTo32BitUnits) {
    struct Case {
        std::u16string units;
        std::u32string expected;
    };
    const Case cases[] = {
        {u"A\U0001F600", U"A\U0001F600"},
        {u"A\xD800", U"A?"},                                           // a surrogate at the end
        {std::u16string(u"\xD800\0B", 3), std::u32string(U"?\0B", 3)}, // one before a zero unit
        {u"\xDC00\xDC01", U"\U00010001"}, // any two are combined by their low bits
        {u"\xD83DZ", std::u32string(1, 0x10000 + (0x3D << 10) + 'Z')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Convert<char32_t>("UTF-16", "UTF-32", c.units).text, c.expected);
    }
}

TEST(TextConversionTest, From16BitUnitsToCodePages) {
    const auto lossy = Convert<char>("UTF-16", "windows-1252", std::u16string(u"A\u4E00"));
    EXPECT_EQ(lossy.text, "A?");
    EXPECT_TRUE(lossy.usedDefault);
    const auto korean = Convert<char>("UTF-16", "ks_c_5601-1987", std::u16string(u"\uB620"));
    EXPECT_EQ(korean.text, "\x8C\x63");
    EXPECT_FALSE(korean.usedDefault);
    // UTF-8 is never asked about the default character: the system would refuse the conversion.
    const auto utf8 = Convert<char>("UTF-16", "UTF-8", std::u16string(u"\xD800\u00E9"));
    EXPECT_EQ(utf8.text, "\xEF\xBF\xBD\xC3\xA9");
    EXPECT_FALSE(utf8.usedDefault);
}

TEST(TextConversionTest, FromCodePagesTo16BitUnits) {
    EXPECT_EQ(Convert<char16_t>("euc-kr", "UTF-16", std::string("\xB0\xA1\xC7\xD1")).text, u"\uAC00\uD55C");
    EXPECT_EQ(Convert<char16_t>("windows-1252", "UTF-16", std::string("\x80")).text, u"\u20AC");
    EXPECT_EQ(Convert<char16_t>("UTF-8", "UTF-16", std::string("\xF0\x9F\x98\x80")).text, u"\U0001F600");
}

TEST(TextConversionTest, FromUtf8To32BitUnits) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    const Case cases[] = {
        {"A\xC3\xA9\xF0\x9F\x98\x80", U"A\u00E9\U0001F600"},
        {"\xC3"
         "A",
         U"?A"},            // cut short by a low byte, which stays
        {"\xE4\xB8", U"?"}, // cut short by the end
        {"\xF8"
         "A",
         U"?A"},                      // 11111xxx
        {"\xC3\xC3\xA9", U"\u00C3?"}, // any high byte counts as a following byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Convert<char32_t>("UTF-8", "UTF-32", c.bytes).text, c.expected);
    }
    EXPECT_TRUE(Convert<char32_t>("windows-1252", "UTF-32", std::string("abc")).text.empty());
}

TEST(TextConversionTest, BetweenCodePages) {
    const auto lossy = Convert<char>("euc-kr", "windows-1252",
                                     std::string("\xB0\xA1"
                                                 "A"));
    EXPECT_EQ(lossy.text, "?A");
    EXPECT_TRUE(lossy.usedDefault);
    const auto uhc = Convert<char>("UTF-8", "cp949", std::string("\xEB\x98\xA0\xEA\xB0\x80"));
    EXPECT_EQ(uhc.text, "\x8C\x63\xB0\xA1");
    EXPECT_FALSE(uhc.usedDefault);
    EXPECT_EQ(Convert<char>("windows-1252", "UTF-8", std::string("\xE9\x80")).text, "\xC3\xA9\xE2\x82\xAC");
    // A syllable EUC-KR cannot hold is never written as its UHC bytes.
    EXPECT_NE(Convert<char>("UTF-8", "euc-kr", std::string("\xEB\x98\xA0")).text, "\x8C\x63");
}

// The program's earlier writer declared euc-kr for the ANSI text of Korean systems, which holds
// UHC's extended syllables: their trail bytes may be ASCII letters (8C 63 = U+B620).
TEST(TextConversionTest, TextDeclaredEucKrKeepsTheExtendedSyllablesOf949) {
    const std::string bytes = "\x8C\x63\xB9\xE6 \xB0\x41z";
    const auto ansi = Convert<char>("euc-kr", "cp949", bytes);
    EXPECT_EQ(ansi.text, bytes);
    EXPECT_FALSE(ansi.usedDefault);
    const auto utf8 = Convert<char>("euc-kr", "UTF-8", bytes);
    EXPECT_EQ(utf8.text, "\xEB\x98\xA0\xEB\xB0\xA9 \xEC\xBA\x9Az");
    EXPECT_FALSE(utf8.usedDefault);
}

// Bytes that are no character of their code page are a loss, like a character the target lacks.
TEST(TextConversionTest, UndecodableBytesAreALoss) {
    struct Case {
        const char* from;
        const char* to;
        std::string bytes;
        bool lossy;
    };
    const Case cases[] = {
        {"cp949", "UTF-8", "a\xC7 b", true},
        {"cp949", "UTF-8", "a\x80\xFF", false},
        {"euc-kr", "cp949", "\xB0\xA1\xC7", true},
        {"UTF-8", "windows-1252",
         "\xC3"
         "A",
         true},
        {"windows-1252", "UTF-8", "\x81\x8D\xE9", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Convert<char>(c.from, c.to, c.bytes).usedDefault, c.lossy) << c.from << " → " << c.to;
    }
    EXPECT_TRUE(Convert<char16_t>("cp949", "UTF-16", std::string("a\xC7")).usedDefault);
    EXPECT_FALSE(Convert<char16_t>("cp949", "UTF-16", std::string("a\x8C\x63")).usedDefault);
}

// Text between code pages is converted piece by piece around its ASCII runs; the result must be that
// of converting it whole through UTF-16.
TEST(TextConversionTest, PiecewiseConversionMatchesTheWholeOne) {
    struct Case {
        const char* from;
        const char* to;
        std::string bytes;
    };
    const Case cases[] = {
        {"cp949", "UTF-8",
         "a\xB0\x41"
         "B\x8C\x63"
         "C\xB0"}, // trail bytes that look like ASCII
        {"UTF-8", "windows-1252",
         "\xC3"
         "A\xE4\xB8"
         "B\xC3\xA9\xE4\xB8\x80"
         "C\xF0"},
        {"UTF-8", "cp949", "x\xEB\x98\xA0y\xC3\xA9z\xE4\xB8\x80"},
        {"shift_jis", "UTF-8",
         "\x82\xA0"
         "a\x81\x5C"
         "b\x81"},
        {"euc-kr", "UTF-8",
         "\xB0\xA1 \xC7\xD1"
         "A"},
        {"windows-1252", "cp949", "Caf\xE9 \x80 \xC5"},
    };
    for (const auto& c : cases) {
        const auto wide = Convert<char16_t>(c.from, "UTF-16", c.bytes);
        const auto whole = Convert<char>("UTF-16", c.to, wide.text);
        const auto pieces = Convert<char>(c.from, c.to, c.bytes);
        EXPECT_EQ(pieces.text, whole.text) << c.from << " → " << c.to;
        EXPECT_EQ(pieces.usedDefault, wide.usedDefault || whole.usedDefault) << c.from << " → " << c.to;
    }
}

// A lead byte cut from its trail byte never takes the ASCII byte after it unless the two make a
// character: the quote, "<" or blank stays, where converting through UTF-16 whole would swallow it.
TEST(TextConversionTest, ACutLeadByteLeavesTheAsciiAfterItAlone) {
    struct Case {
        const char* from;
        std::string bytes;
        std::string utf8;
        bool lossy;
    };
    const Case cases[] = {
        {"cp949", "B\xC7 C", "B? C", true},
        {"euc-kr", "x\xB0\"y\xB0", "x?\"y?", true},
        {"euc-kr", "\xB0<a\xB0\\b", "?<a?\\b", true},
        // Trail bytes that are ASCII letters still belong to their lead byte.
        {"euc-kr", "\x8C\x63\xB0\x41", "\xEB\x98\xA0\xEC\xBA\x9A", false},
        {"shift_jis", "\x81\x5C", "\xE2\x80\x95", false},
    };
    for (const auto& c : cases) {
        const auto converted = Convert<char>(c.from, "UTF-8", c.bytes);
        EXPECT_EQ(converted.text, c.utf8) << c.from << ": " << c.bytes;
        EXPECT_EQ(converted.usedDefault, c.lossy) << c.from << ": " << c.bytes;
    }
}

TEST(TextConversionTest, ACodePageTheSystemLacksFailsEvenForAscii) {
    EXPECT_EQ(Convert<char>("UTF-8", "euc-kr", std::string("plain")).text.empty(), !Text::HasCodePage(51949));
    EXPECT_TRUE(Convert<char>("UTF-8", "cp1252", std::string("plain")).text == "plain");
}

TEST(TextConversionTest, UnknownNamesCountAsTheAnsiCodePage) {
    const std::string bytes = "\xB0\xA1\xE9";
    EXPECT_EQ(Convert<char16_t>("no-such-encoding", "UTF-16", bytes).text,
              Convert<char16_t>("", "UTF-16", bytes).text);
    const auto ansi = Convert<char16_t>("", "UTF-16", bytes).text;
    EXPECT_EQ(ansi, Text::AnsiCodePage() == 949 ? u"\uAC00?" : u"\u00B0\u00A1\u00E9");
}

TEST(TextConversionTest, NeverWritesPastTheRoomGiven) {
    const std::u32string units = U"\U00010000\U00010000";
    char out[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const auto written = Encoding::ConvertText("UTF-32", "UTF-8", units.data(), 2, out, 5);
    EXPECT_LE(written.length, 5);
    EXPECT_EQ(out[5], 0);
    EXPECT_EQ(Encoding::ConvertText("UTF-32", "UTF-8", units.data(), 0, nullptr, 0).length, 0);
}

TEST(TextConversionTest, UnitSizes) {
    EXPECT_EQ(Encoding::UnitSize("UTF-16"), 2);
    EXPECT_EQ(Encoding::UnitSize("UTF-32"), 4);
    EXPECT_EQ(Encoding::UnitSize("utf-32"), 1); // 12000 is converted by the system, byte by byte
    EXPECT_EQ(Encoding::UnitSize("UTF-8"), 1);
    EXPECT_EQ(Encoding::UnitSize(""), 1);
}

} // namespace
