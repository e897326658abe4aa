#include "CharScan.h"
#include "CodePage.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

void ExpectTheAnsiCodePagesLeadBytes(const CharScan::LeadBytes& table) {
    for (unsigned byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(table.IsLead(static_cast<unsigned char>(byte)),
                  Text::IsLeadByte(static_cast<unsigned char>(byte)))
            << "byte " << byte << " under code page " << Text::AnsiCodePage();
    }
}

// The engine asks for the table at every step of a record, on whichever thread reads: every thread
// finds the same one, and it holds the code page's lead bytes.
TEST(LeadBytesTest, EveryThreadFindsTheOneTableOfTheAnsiCodePage) {
    const CharScan::LeadBytes* here = &CharScan::LeadBytes::OfAnsiCodePage();
    ExpectTheAnsiCodePagesLeadBytes(*here);
    const CharScan::LeadBytes* there = nullptr;
    std::thread([&there] { there = &CharScan::LeadBytes::OfAnsiCodePage(); }).join();
    EXPECT_EQ(there, here);
}

#ifndef _WIN32
// Only the host build can change its code page while it runs: the table follows on every thread,
// and back again.
TEST(LeadBytesTest, ACodePageChangedWhileTheProcessRunsIsFollowedOnEveryThread) {
    const unsigned started = Text::AnsiCodePage();
    ExpectTheAnsiCodePagesLeadBytes(CharScan::LeadBytes::OfAnsiCodePage());
    for (const unsigned codePage : {1252u, 949u, 932u, started}) {
        Text::SetAnsiCodePage(codePage);
        ExpectTheAnsiCodePagesLeadBytes(CharScan::LeadBytes::OfAnsiCodePage());
        std::thread([] { ExpectTheAnsiCodePagesLeadBytes(CharScan::LeadBytes::OfAnsiCodePage()); }).join();
    }
}
#endif

} // namespace
