/*
 * Checks the conversions between code page bytes and UTF-16 against tables of expected text, byte
 * by byte. Decode and Encode convert in two steps, a call without a buffer for the count and a
 * call with a buffer of exactly that size, and expect both to agree, so each table row tests the
 * counting as well. The remaining tests call the conversions directly for what those helpers hide:
 * short buffers, empty and zero-terminated input, unknown code pages, and the reports of replaced
 * characters.
 */
#include "Conversion.h"
#include "CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Returns empty text when the counting call answers 0, which stands for empty input and for a
// refused conversion alike.
std::u16string Decode(unsigned codePage, const std::string& bytes) {
    const int length = static_cast<int>(bytes.size());
    const int needed = Text::ToUtf16(codePage, bytes.data(), length, nullptr, 0);
    std::u16string units(static_cast<std::size_t>(needed), u'\0');
    if (needed > 0) {
        EXPECT_EQ(Text::ToUtf16(codePage, bytes.data(), length, units.data(), needed), needed);
    }
    return units;
}

struct Encoded {
    std::string bytes;
    bool usedDefault = false;
    bool inexact = false;
};

// Converts once for the bytes, then, where the code page can report default use, twice more with
// the inexact flag, which must change neither bytes nor count. Where it cannot, as for 65001, both
// flags keep their initial false, and the table expects that.
Encoded Encode(unsigned codePage, const std::u16string& units) {
    const int length = static_cast<int>(units.size());
    Encoded result;
    const int needed = Text::FromUtf16(codePage, units.data(), length, nullptr, 0);
    result.bytes.assign(static_cast<std::size_t>(needed), '\0');
    if (needed > 0) {
        // The system's own conversion call refuses a default-use pointer for code pages such as
        // 65001, so null is passed for those.
        bool* ask = Text::CanReportDefaultUse(codePage) ? &result.usedDefault : nullptr;
        EXPECT_EQ(Text::FromUtf16(codePage, units.data(), length, result.bytes.data(), needed, ask), needed);
    }
    if (needed > 0 && Text::CanReportDefaultUse(codePage)) {
        // Asking whether every character was written as itself gives the same text and the same count.
        bool counted = false;
        // The counting call has no buffer to fill, yet it must already know whether a character
        // would be lost; its answer is compared with the writing call's below.
        EXPECT_EQ(Text::FromUtf16(codePage, units.data(), length, nullptr, 0, nullptr, &counted), needed);
        std::string asked(static_cast<std::size_t>(needed), '\0');
        bool used = false;
        EXPECT_EQ(
            Text::FromUtf16(codePage, units.data(), length, asked.data(), needed, &used, &result.inexact),
            needed);
        EXPECT_EQ(asked, result.bytes) << "code page " << codePage;
        EXPECT_EQ(used, result.usedDefault) << "code page " << codePage;
        EXPECT_EQ(counted, result.inexact) << "code page " << codePage << ", counting";
    }
    return result;
}

struct DecodeCase {
    unsigned codePage;
    std::string bytes;
    std::u16string units;
};

// What the system answers, including undecodable input.
const DecodeCase kDecodeCases[] = {
    {1252, "A\x80\x81\x9F\xE9", u"A\u20AC\u0081\u0178\u00E9"},
    {20127, "\xC1z", u"Az"},
    {28591, "\x80\xFF", u"\u0080\u00FF"},
    {932, "\x82\xA0\x88\xEA", u"\u3042\u4E00"},
    {932, "\x80\xA0\xB1\xFD\xFF", u"\u0080\uF8F0\uFF71\uF8F1\uF8F3"},
    {932, "\x81", u"\u30FB"},
    {932, "\x81\x20", u"\u30FB"},
    {936, "\xB0\xA1", u"\u554A"},
    {936, "\x80\xFF", u"\u20AC\uF8F5"},
    {936, "\x81\x7F", u"?"},
    {949, "\xB0\xA1\x81\x41\x8C\x63", u"\uAC00\uAC02\uB620"},
    {949, "\x80\xFF", u"\u0080\uF8F7"},
    {949, "\xC7", u"?"},
    {949, "\xC7\x20\x41", u"?A"},
    {950, "\xA4\x40", u"\u4E00"},
    {950, "\xA1\x20\xFF", u"?\uF8F8"},
    {65001, "a\xC3\xA9\xE4\xB8\x80\xF0\x9F\x98\x80", u"a\u00E9\u4E00\U0001F600"},
    {65001, "\xC3", u"\uFFFD"},
    {65001, "\xC3\x41", u"\uFFFDA"},
    {65001, "\xE2\x82", u"\uFFFD"},
    {65001, "\xE2\x82\x41", u"\uFFFDA"},
    {65001, "\xE0\x80\x80", u"\uFFFD\uFFFD"},
    {65001, "\xED\xA0\x80", u"\uFFFD\uFFFD"},
    {65001, "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
    {65001, "\xC0\xAF", u"\uFFFD\uFFFD"},
    {65001, "\xFF\xFE", u"\uFFFD\uFFFD"},
    // EUC-KR text decodes as EUC-KR, whether or not the system has that code page itself, and
    // UHC's extended syllables in text declared EUC-KR as 949 has them.
    {51949, "\xB0\xA1\xC7\xD1", u"\uAC00\uD55C"},
    {51949, "\x8C\x63\xB9\xE6", u"\uB620\uBC29"},
};

// Broken input shows how many bytes one replacement takes: 949 reads C7 20 as one failed pair and
// gives "?", then 41 as "A", while 65001 replaces the lone C3 and keeps the 41 after it.
TEST(ConversionTest, DecodesAsTheSystemDoes) {
    for (const auto& c : kDecodeCases) {
        EXPECT_EQ(Decode(c.codePage, c.bytes), c.units) << "code page " << c.codePage;
    }
}

struct EncodeCase {
    unsigned codePage;
    std::u16string units;
    std::string bytes;
    // Set when the default character was written. A best fit leaves it false: 1252 writes U+0100
    // as "A", with usedDefault false and inexact true.
    bool usedDefault;
    bool inexact; // a character written as a similar one (best fit) or as '?'; not asked for 65001
};

const EncodeCase kEncodeCases[] = {
    {1252, u"\u00E9\u20AC\u0081", "\xE9\x80\x81", false, false},
    {1252, u"\u0100\uFF46", "Af", false, true}, // best fit, not reported
    {1252, u"\u4E00", "?", true, true},
    {1252, u"\u0080", "?", true, true},
    {1252, u"\U0001F600", "??", true, true},
    {1252, u"\xD800", "?", true, true},
    {20127, u"\u00E9\u00C5", "eA", false, true},
    {20127, u"\u20AC", "?", true, true},
    {28591, u"\u0080\u0100",
     "\x80"
     "A",
     false, true},
    {932, u"\u4E00\u0080\u00E9",
     "\x88\xEA\x80"
     "e",
     false, true},
    {932, u"\u0100", "?", true, true},
    {936, u"\u00E9\u20AC", "\xA8\xA6\x80", false, false},
    {936, u"\u00C5", "?", true, true},
    {949, u"\uB620\uF8F7\u00E9\u00C5",
     "\x8C\x63\xFF"
     "eA",
     false, true},
    {949, u"\u0100", "?", true, true},
    {949, u"\uAC00A",
     "\xB0\xA1"
     "A",
     false, false},
    {950, u"\u4E00\u20AC\u00C5",
     "\xA4\x40\xA3\xE1"
     "A",
     false, true},
    {65001, u"\U0001F600", "\xF0\x9F\x98\x80", false, false},
    {65001, u"\xD800", "\xEF\xBF\xBD", false, false},
    {65001,
     u"\xDC00"
     "A",
     "\xEF\xBF\xBD"
     "A",
     false, false},
};

struct ReplacedCase {
    unsigned codePage;
    std::string bytes;
    // True for undecodable bytes, but false for EF BF BD in 65001: there U+FFFD is what the bytes
    // really say, not a replacement.
    bool replaced;
};

// Whether decoding had to put the default character for bytes, so that the text would not read back
// the same. Bytes the system decodes to characters of their own are no loss, though its strict
// decoding refuses some of them (949's 80 and FF).
const ReplacedCase kReplacedCases[] = {
    {949, "\xB0\xA1\x8C\x63", false},
    {949, "\x80\xFF", false},
    {949, "\xC7", true},
    {949, "\xC7\x20\x41", true},
    {949, "\x81\x5B", true},
    {949, "\x81\x22", true},
    {51949, "\x8C\x63\xB9\xE6", false},
    {51949, "\xB0", true},
    {1252, "A\x81\x8D\x90\xE9", false},
    {932, "\x80\xA0\xFD", false},
    {932, "\x81", true},
    {936, "\x81\x7F", true},
    {950, "\xFF", false},
    {950, "\xA1\x20", true},
    {65001, "\xEF\xBF\xBD", false},
    {65001, "\xC3\x41", true},
};

TEST(ConversionTest, TellsWhetherBytesCouldNotBeDecoded) {
    for (const auto& c : kReplacedCases) {
        const int length = static_cast<int>(c.bytes.size());
        // Both flags start as the opposite of the expected answer, so a call that leaves its flag
        // untouched fails.
        bool counted = !c.replaced;
        const int needed = Text::ToUtf16(c.codePage, c.bytes.data(), length, nullptr, 0, &counted);
        std::u16string units(static_cast<std::size_t>(needed), u'\0');
        bool written = !c.replaced;
        EXPECT_EQ(Text::ToUtf16(c.codePage, c.bytes.data(), length, units.data(), needed, &written), needed);
        EXPECT_EQ(counted, c.replaced) << "code page " << c.codePage << ", counting";
        EXPECT_EQ(written, c.replaced) << "code page " << c.codePage;
        // Decode does not ask for the flag; asking must not alter the text.
        EXPECT_EQ(units, Decode(c.codePage, c.bytes)) << "code page " << c.codePage << ": the same text";
    }
}

TEST(ConversionTest, EncodesAsTheSystemDoes) {
    for (const auto& c : kEncodeCases) {
        const Encoded result = Encode(c.codePage, c.units);
        EXPECT_EQ(result.bytes, c.bytes) << "code page " << c.codePage;
        EXPECT_EQ(result.usedDefault, c.usedDefault) << "code page " << c.codePage;
        EXPECT_EQ(result.inexact, c.inexact) << "code page " << c.codePage;
    }
}

TEST(ConversionTest, EveryHangulSyllableRoundTripsThrough949) {
    std::u16string syllables;
    for (char16_t unit = 0xAC00; unit <= 0xD7A3; ++unit) {
        syllables += unit;
    }
    // The range holds 11172 syllables, so 22344 bytes are expected; a "?" in place of a syllable
    // would take one byte and spoil the count.
    const Encoded encoded = Encode(949, syllables);
    EXPECT_FALSE(encoded.usedDefault);
    EXPECT_EQ(encoded.bytes.size(), 2 * syllables.size());
    EXPECT_EQ(Decode(949, encoded.bytes), syllables);
}

TEST(ConversionTest, UhcOnlySyllableIsNeverWrittenAsEucKr) {
    // U+B620 exists in 949 only; a system without 51949 refuses, one with it writes no 949 bytes.
    const Encoded encoded = Encode(51949, u"\uB620");
    // A refusal gives empty bytes, which pass here too.
    EXPECT_NE(encoded.bytes, "\x8C\x63");
}

TEST(ConversionTest, CountsFillsAndRefusesLikeTheSystemCalls) {
    const std::string text = "\xB0\xA1"
                             "b";
    // Three bytes make two units: the pair B0 A1 is one syllable, and "b" stands for itself.
    EXPECT_EQ(Text::ToUtf16(949, text.data(), 3, nullptr, 0), 2);
    char16_t units[2] = {};
    // One unit of room for two gives 0 rather than a partial count, so a caller cannot take 0 to
    // mean empty input unless it knows the length was 0.
    EXPECT_EQ(Text::ToUtf16(949, text.data(), 3, units, 1), 0) << "too little room";
    EXPECT_EQ(Text::ToUtf16(949, text.data(), 3, units, 2), 2);
    EXPECT_EQ(units[0], u'\uAC00');
    EXPECT_EQ(Text::ToUtf16(949, text.data(), 0, nullptr, 0), 0) << "no input";
    // A length of -1 reads up to the terminating zero and converts it as well, so "ab" counts 3. A
    // caller that wants the text alone has to take one off.
    EXPECT_EQ(Text::ToUtf16(949, "ab", -1, nullptr, 0), 3) << "with its terminating zero";

    char bytes[2] = {};
    EXPECT_EQ(Text::FromUtf16(949, u"\uAC00", 1, bytes, 1), 0) << "a pair does not fit one byte";
    EXPECT_EQ(Text::FromUtf16(949, u"\uAC00", 1, bytes, 2), 2);
    EXPECT_EQ(Text::FromUtf16(1252, u"ab", -1, nullptr, 0), 3);
}

TEST(ConversionTest, UnknownCodePageFails) {
    EXPECT_FALSE(Text::HasCodePage(12345));
    EXPECT_EQ(Text::ToUtf16(12345, "a", 1, nullptr, 0), 0);
    EXPECT_EQ(Text::FromUtf16(12345, u"a", 1, nullptr, 0), 0);
    // These are the code pages that the tables above rely on, apart from 51949, which a system may
    // lack.
    for (unsigned codePage : {1252u, 20127u, 28591u, 932u, 936u, 949u, 950u, 65001u}) {
        EXPECT_TRUE(Text::HasCodePage(codePage)) << codePage;
    }
}

// Both sides are computed, because the result depends on the process's ANSI code page: under 949,
// E9 is a lead byte without its trail, under 1252 a character of its own.
TEST(ConversionTest, CodePageZeroIsTheAnsiCodePage) {
    const std::string text = "\xB0\xA1\xE9";
    EXPECT_EQ(Decode(0, text), Decode(Text::AnsiCodePage(), text));
    EXPECT_EQ(Encode(0, u"\uAC00\u00E9").bytes, Encode(Text::AnsiCodePage(), u"\uAC00\u00E9").bytes);
}

// The values sit on the edges of a range: 57002 and 57011 cannot report, while their neighbours
// 57001 and 57012 can.
TEST(ConversionTest, DefaultUseCannotBeAskedForStatefulAndUnicodeCodePages) {
    for (unsigned codePage : {50220u, 50221u, 50222u, 50225u, 50227u, 50229u, 52936u, 54936u, 57002u, 57007u,
                              57011u, 65000u, 65001u}) {
        EXPECT_FALSE(Text::CanReportDefaultUse(codePage)) << codePage;
    }
    for (unsigned codePage : {1252u, 949u, 57001u, 57012u, 51949u, 50000u}) {
        EXPECT_TRUE(Text::CanReportDefaultUse(codePage)) << codePage;
    }
}

} // namespace
