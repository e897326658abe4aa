/*
 * Checks the names DumpFileName builds from a program name, a thread number and a SYSTEMTIME
 * against fixed strings. One suite varies only the milliseconds; the other test covers zero
 * padding and a very large thread number.
 */
#include "orvo/MiniDumper.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    WORD milliseconds;
    const char* expected;
};

class DumpFileName : public ::testing::TestWithParam<NameCase> {};

// The milliseconds follow the two digits of the second without leading zeros, so names of different
// moments may differ in length.
TEST_P(DumpFileName, PutsTheMillisecondsUnpadded) {
    const SYSTEMTIME time{2012, 3, 3, 7, 14, 5, 30, GetParam().milliseconds};
    EXPECT_EQ(Orvo::MiniDumper::DumpFileName("Vantrel.exe", 1234, time), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Milliseconds, DumpFileName,
                         ::testing::Values(NameCase{45, "Vantrel.exe_1234_20120307_14053045.dmp"},
                                           NameCase{450, "Vantrel.exe_1234_20120307_140530450.dmp"},
                                           NameCase{5, "Vantrel.exe_1234_20120307_1405305.dmp"},
                                           NameCase{0, "Vantrel.exe_1234_20120307_1405300.dmp"},
                                           NameCase{999, "Vantrel.exe_1234_20120307_140530999.dmp"}));

TEST(DumpFileNameOf, PadsTheDateAndTimeAndWritesTheThreadInDecimal) {
    // The third field, the day of the week, does not reach the name: 987, 1 and 2 give 09870102.
    // The thread number is the largest 32-bit value, which signed formatting would print as -1.
    const SYSTEMTIME time{987, 1, 0, 2, 3, 4, 5, 6};
    EXPECT_EQ(Orvo::MiniDumper::DumpFileName("a.exe", 4294967295u, time),
              "a.exe_4294967295_09870102_0304056.dmp");
}

} // namespace
