// Formatting of a record into its fixed buffer, seen through the text its Write receives.

#include "orvo/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>

namespace {

// A record whose hand-over keeps the text instead of queueing it.
class Captured : public Orvo::VariantArgumentString {
public:
    std::optional<std::string> written;
    int writes = 0;

protected:
    void Write() override {
        ++writes;
        written = buffer;
        // Whatever was printed, the buffer still ends in its terminator.
        EXPECT_EQ(buffer[kBufferSize - 1], '\0');
    }
};

TEST(FormatTest, PrintFormatsOnceAndHandsTheTextOver) {
    const std::string long8191(8191, 'x');
    const struct {
        const char* name;
        std::string expected;
        void (*print)(Captured&);
    } cases[] = {
        {"no placeholders", "DBGHELP.DLL is not find.",
         [](Captured& r) { r.Print("DBGHELP.DLL is not find."); }},
        {"empty", "", [](Captured& r) { r.Print("%s", ""); }},
        {"function name first", "Orvo::HotKey::Register Code [5] Hwnd [-1] CtrlID [7] Modifier[3] Vk[65]",
         [](Captured& r) {
             r.Print("%s Code [%d] Hwnd [%d] CtrlID [%u] Modifier[%u] Vk[%u]", "Orvo::HotKey::Register", 5,
                     -1, 7u, 3u, 65u);
         }},
        {"exactly 8191", long8191, [](Captured& r) { r.Print("%s", std::string(8191, 'x').c_str()); }},
        {"8192 is cut", long8191, [](Captured& r) { r.Print("%s", std::string(8192, 'x').c_str()); }},
        {"far longer is cut", long8191,
         [](Captured& r) { r.Print("%s%d", std::string(20000, 'x').c_str(), 1); }},
        {"placeholders across the end", std::string(8190, 'x') + "1",
         [](Captured& r) { r.Print("%s%d", std::string(8190, 'x').c_str(), 12345); }},
    };
    for (const auto& c : cases) {
        Captured record;
        c.print(record);
        EXPECT_EQ(record.writes, 1) << c.name;
        EXPECT_EQ(record.written, std::optional<std::string>(c.expected)) << c.name;
    }
}

// An unconvertible wide text makes the runtime's measuring pass fail where the runtime follows the C
// standard (here on the host; mingw's runtime measures it as empty instead).
TEST(FormatTest, AFormatTheRuntimeCannotMeasureWritesNothing) {
    static const wchar_t unconvertible[] = {0xD800, 0x4E00, 0};
    const char* format = "%s [%ls]";
    const int measured = std::snprintf(nullptr, 0, format, "Some::Function", unconvertible);
#ifndef _WIN32
    ASSERT_LT(measured, 0);
#endif
    Captured record;
    record.Print(format, "Some::Function", unconvertible);
    if (measured < 0) {
        EXPECT_EQ(record.writes, 0);
        EXPECT_FALSE(record.written.has_value());
    } else {
        EXPECT_EQ(record.writes, 1);
        EXPECT_EQ(record.written->size(), static_cast<std::size_t>(measured));
    }
}

} // namespace
