#include "Utf8Check.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8CheckTest, LooseUtf8Test) {
    struct Case {
        std::string bytes;
        bool isUtf8;
        int sequences; // when UTF-8
    };
    const Case cases[] = {
        {"plain ASCII", true, 0},
        {"", true, 0},
        {"caf\xC3\xA9", true, 1},
        {"\xE4\xB8\x80\xC3\xA9\xF0\x9F\x98\x80", true, 3},
        {"\xED\xA0\x80", true, 1}, // a surrogate passes: the test is loose
        {"\x80\x80", true, 1},     // so does a following byte without its lead
        {"\xC3", false, 0},        // cut off by the end
        {"\xC3"
         "A",
         false, 0}, // followed by a low byte
        {"\xE4\xB8", false, 0},
        {"\xF8\x80\x80\x80\x80", false, 0},   // 11111xxx
        {"\xE9t\xE9", false, 0},              // ANSI text
        {std::string("a\0\xC3", 3), true, 0}, // the walk stops at a zero byte
    };
    for (const auto& c : cases) {
        const auto result = Encoding::IsUtf8Text(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(result.isUtf8, c.isUtf8) << c.bytes;
        if (c.isUtf8) {
            EXPECT_EQ(result.nonAsciiSequences, c.sequences) << c.bytes;
        }
    }
}

TEST(Utf8CheckTest, StopsAtTheLengthGiven) {
    const std::string bytes = "ab\xC3\xA9";
    EXPECT_FALSE(Encoding::IsUtf8Text(bytes.data(), 3).isUtf8);
    EXPECT_TRUE(Encoding::IsUtf8Text(bytes.data(), 2).isUtf8);
}

} // namespace
