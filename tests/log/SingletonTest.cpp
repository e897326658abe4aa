// The one-instance base: a second instance, or asking for one when there is none, stops at the
// standard assertion with the expression, the file and the line that the crash reports name.

#include "orvo/Singleton"

#include <gtest/gtest.h>

namespace {

class One : public Orvo::Singleton<One> {};

// What the runtime's assertion says about a failed check of this file.
std::string AssertionReport(const char* expression, int line) {
#ifdef _WIN32
    return std::string("Assertion failed: ") + expression + ", file .*Singleton, line " +
           std::to_string(line);
#else
    return std::string("Singleton:") + std::to_string(line) + ": .*Assertion `" + expression + "' failed";
#endif
}

TEST(SingletonTest, TheInstanceExistsFromItsConstructionToItsDestruction) {
    {
        One one;
        EXPECT_EQ(One::Instance(), &one);
    }
    One again;
    EXPECT_EQ(One::Instance(), &again);
}

TEST(SingletonDeathTest, ASecondInstanceStopsAtTheAssertion) {
    One one;
    EXPECT_DEATH({ One second; }, AssertionReport("!m_pPtr", 20));
}

TEST(SingletonDeathTest, AskingWhenThereIsNoneStopsAtTheAssertion) {
    EXPECT_DEATH(One::Instance(), AssertionReport("m_pPtr", 34));
}

} // namespace
