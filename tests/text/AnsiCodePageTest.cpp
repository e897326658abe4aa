#include "CodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Every test registered for an ANSI code page is told which one; the process must really run
// under it, or the tests of that code page would prove nothing.
TEST(AnsiCodePageTest, IsTheOneTheTestWasRegisteredFor) {
    const char* wanted = std::getenv("VANTREL_ANSI_CODE_PAGE");
    ASSERT_NE(wanted, nullptr) << "the test environment did not reach the process";
    const unsigned codePage = static_cast<unsigned>(std::stoul(wanted));
    EXPECT_EQ(Text::AnsiCodePage(), codePage);
    const bool doubleByte = codePage == 949;
    EXPECT_EQ(Text::IsLeadByte(0x81), doubleByte);
    EXPECT_EQ(Text::IsLeadByte(0xFE), doubleByte);
    EXPECT_FALSE(Text::IsLeadByte(0x41));
    EXPECT_EQ(Text::AnsiLeadBytes()[0xB0], doubleByte);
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
