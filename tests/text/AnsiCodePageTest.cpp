#include "CodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace {

// The test environment picks the ANSI code page through the locale variables (as Wine does).
TEST(AnsiCodePageTest, FollowsTheLocaleOfTheProcess) {
    const char* locale = std::getenv("LC_ALL");
    const bool korean = locale != nullptr && std::string_view(locale).starts_with("ko_KR");
    EXPECT_EQ(Text::AnsiCodePage(), korean ? 949u : 1252u);
    EXPECT_EQ(Text::IsLeadByte(0x81), korean);
    EXPECT_EQ(Text::IsLeadByte(0xFE), korean);
    EXPECT_FALSE(Text::IsLeadByte(0x41));
}

TEST(AnsiCodePageTest, LeadBytesOfTheDoubleByteCodePages) {
    EXPECT_TRUE(Text::IsLeadByteOf(949, 0x81));
    EXPECT_TRUE(Text::IsLeadByteOf(949, 0xA1));
    EXPECT_FALSE(Text::IsLeadByteOf(949, 0xFF));
    EXPECT_TRUE(Text::IsLeadByteOf(932, 0x9F));
    EXPECT_FALSE(Text::IsLeadByteOf(932, 0xA0));
    EXPECT_TRUE(Text::IsLeadByteOf(932, 0xE0));
    EXPECT_FALSE(Text::IsLeadByteOf(1252, 0x81));
}

} // namespace
