#include "Utf8Check.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8CheckTest, OnlySequencesThatDecodeAreUtf8) {
    struct Case {
        std::string bytes;
        bool isUtf8;
        int sequences; // those that decode
        int undecoded; // bytes that start none
    };
    const Case cases[] = {
        {"plain ASCII", true, 0, 0},
        {"", true, 0, 0},
        {"caf\xC3\xA9", true, 1, 0},
        {"\xE4\xB8\x80\xC3\xA9\xF0\x9F\x98\x80", true, 3, 0},
        {"\xED\xA0\x80", false, 0, 3},     // a surrogate
        {"\x80\x80", false, 0, 2},         // following bytes without their lead
        {"\xC0\xAF", false, 0, 2},         // overlong
        {"\xE0\x80\xAF", false, 0, 3},     // overlong
        {"\xF4\x90\x80\x80", false, 0, 4}, // above U+10FFFF
        {"\xC3", false, 0, 1},             // cut off by the end
        {"\xC3"
         "A",
         false, 0, 1}, // followed by a low byte
        {"\xE4\xB8", false, 0, 2},
        {"\xF8\x80\x80\x80\x80", false, 0, 5}, // 11111xxx
        {"\xE9t\xE9", false, 0, 2},            // ANSI text
        // Korean text of code page 949: D1 B1, inside C7 D1 B1 DB, decodes by chance.
        {"\xB0\xA1\xB3\xAA \xC7\xD1\xB1\xDB", false, 1, 6},
        {"caf\xC3\xA9 \xE9", false, 1, 1},       // UTF-8 with a byte that is not
        {std::string("a\0\xC3", 3), true, 0, 0}, // the walk stops at a zero byte
    };
    for (const auto& c : cases) {
        const auto result = Encoding::IsUtf8Text(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(result.isUtf8, c.isUtf8) << c.bytes;
        EXPECT_EQ(result.nonAsciiSequences, c.sequences) << c.bytes;
        EXPECT_EQ(result.undecodedBytes, c.undecoded) << c.bytes;
    }
}

TEST(Utf8CheckTest, StopsAtTheLengthGiven) {
    const std::string bytes = "ab\xC3\xA9";
    EXPECT_FALSE(Encoding::IsUtf8Text(bytes.data(), 3).isUtf8);
    EXPECT_TRUE(Encoding::IsUtf8Text(bytes.data(), 2).isUtf8);
}

} // namespace
