// The table from key to callback behind the popup menu.
#include "orvo/Dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Orvo::_private::DispatcherImpl;

TEST(Dispatcher, CallsTheCallbackOfTheKeyAndReportsItsResult) {
    DispatcherImpl<unsigned short> dispatcher;
    std::vector<int> calls;
    dispatcher.Register(1524, [&] {
        calls.push_back(1524);
        return true;
    });
    dispatcher.Register(1525, [&] {
        calls.push_back(1525);
        return false;
    });
    EXPECT_TRUE(dispatcher.Dispatch(1524));
    EXPECT_FALSE(dispatcher.Dispatch(1525));
    // Dispatch answers false both for a callback that returned false and for a key without one, so
    // this list is what proves that the callback of 1525 ran.
    EXPECT_EQ(calls, (std::vector<int>{1524, 1525}));
}

TEST(Dispatcher, AKeyWithoutACallbackDispatchesToNothing) {
    DispatcherImpl<unsigned short> dispatcher;
    EXPECT_FALSE(dispatcher.Dispatch(1524));
    dispatcher.Register(1524, [] { return true; });
    // 1524 is now in the table; the neighbouring 1523 and zero must still miss.
    EXPECT_FALSE(dispatcher.Dispatch(1523));
    EXPECT_FALSE(dispatcher.Dispatch(0));
}

TEST(Dispatcher, TheFirstCallbackOfAKeyStays) {
    DispatcherImpl<unsigned short> dispatcher;
    std::string called;
    dispatcher.Register(7, [&] {
        called += "first";
        return true;
    });
    // Had this callback replaced the first, Dispatch(7) would return false and the text would be
    // "second"; had both run, it would be "firstsecond".
    dispatcher.Register(7, [&] {
        called += "second";
        return false;
    });
    EXPECT_TRUE(dispatcher.Dispatch(7));
    EXPECT_EQ(called, "first");
}

TEST(Dispatcher, ACallbackMayChangeTheTableWhileItRuns) {
    DispatcherImpl<unsigned short> dispatcher;
    const std::string kept = "state captured by the running callback";
    std::string seen;
    // kept is captured by value and so lives inside the callback object; if growing the table
    // moved or destroyed that object, reading kept after the loop would touch storage that is
    // gone.
    dispatcher.Register(1, [&, kept] {
        // Enough new keys to make the table grow under the running callback.
        for (unsigned short key = 2; key < 600; ++key) {
            dispatcher.Register(key, [] { return false; });
        }
        seen = kept;
        return dispatcher.Dispatch(2) == false;
    });
    EXPECT_TRUE(dispatcher.Dispatch(1));
    EXPECT_EQ(seen, kept);
    EXPECT_FALSE(dispatcher.Dispatch(599));
}

TEST(Dispatcher, PassesTheArgumentsOfItsCallbacks) {
    DispatcherImpl<int, int, const std::string&> dispatcher;
    std::string received;
    dispatcher.Register(3, [&](int number, const std::string& text) {
        received = std::to_string(number) + text;
        return true;
    });
    // The first argument, 3, picks the callback and the rest go to it: 42 and " items" make "42
    // items".
    EXPECT_TRUE(dispatcher.Dispatch(3, 42, std::string(" items")));
    EXPECT_EQ(received, "42 items");
}

} // namespace
