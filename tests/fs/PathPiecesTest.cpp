// The pure path pieces, under a single-byte and a double-byte ANSI code page.

#include "CodePage.h"
#include "orvo/Directory.h"
#include "orvo/FileUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Orvo::Directory::GetDirPart;
using Orvo::Directory::GetFilePart;
using Orvo::Directory::Split;
using Orvo::FileUtil::GetFileName;
using Orvo::FileUtil::GetTitlePart;

// A double-byte character whose trail byte is a backslash (Shift-JIS "hyou"; under 949 the same two
// bytes are taken as one character too, since 0x95 leads there as well).
const std::string kTrailBackslash = std::string("\x95") + "\x5C";

struct PieceCase {
    const char* name;
    std::string path;
    std::string expected;
};

// Without a separator the whole text comes back, and GetFilePart does the same. Joining the two
// parts therefore gives the path again only where it has a separator; "app.exe" would come out
// twice.
TEST(PathPiecesTest, DirectoryPartKeepsUpToTheLastSeparator) {
    const PieceCase cases[] = {
        {"file in folder", "C:\\Tools\\app.exe", "C:\\Tools\\"},
        {"no separator", "app.exe", "app.exe"},
        {"drive root", "C:\\", "C:\\"},
        {"empty", "", ""},
        {"folder with separator", "C:\\Tools\\", "C:\\Tools\\"},
        {"doubled separator", "C:\\Tools\\\\x", "C:\\Tools\\\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetDirPart(c.path, "\\"), c.expected) << c.name;
    }
    // The second argument is a set of characters, not one string: with both in it the cut falls
    // after the backslash, with the slash alone after "a/".
    EXPECT_EQ(GetDirPart("a/b\\c", "/\\"), "a/b\\");
    EXPECT_EQ(GetDirPart("a/b\\c", "/"), "a/");
}

TEST(PathPiecesTest, FilePartKeepsAfterTheLastSeparator) {
    const PieceCase cases[] = {
        {"file in folder", "C:\\Tools\\app.exe", "app.exe"},
        {"folder with separator", "C:\\Tools\\", ""},
        {"no separator", "app.exe", "app.exe"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFilePart(c.path, "\\"), c.expected) << c.name;
        EXPECT_EQ(GetFileName(c.path), c.expected) << c.name;
    }
    // GetFileName takes no separators and goes by the backslash alone, so a path written with
    // slashes comes back whole.
    EXPECT_EQ(GetFileName("C:/Tools/app.exe"), "C:/Tools/app.exe");
}

// The text is cut at its last dot before the folder is removed, wherever that dot stands.
// "C:\my.dir\file" becomes "C:\my" and then "my", and "C:\.hidden" becomes "C:\" and then nothing.
TEST(PathPiecesTest, TitlePartCutsAtTheLastDotFirst) {
    const PieceCase cases[] = {
        {"program", "C:\\Tools\\app.exe", "app"},
        {"dot only in a folder name", "C:\\my.dir\\file", "my"},
        {"two dots", "C:\\Tools\\a.b.c", "a.b"},
        {"no dot", "C:\\Tools\\app", "app"},
        {"no folder", "Vantrel.exe", "Vantrel"},
        {"dot first", "C:\\.hidden", ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetTitlePart(c.path, "\\"), c.expected) << c.name;
    }
}

// Since empty pieces vanish, the result does not tell whether the text began or ended with a
// separator, and a text of separators alone gives no pieces, like an empty one.
TEST(PathPiecesTest, SplitDropsEmptyPieces) {
    const struct {
        const char* name;
        std::string text;
        std::string separators;
        std::vector<std::string> expected;
    } cases[] = {
        {"log directory", "C:\\Tools\\Vantrel\\Log\\", "\\", {"C:", "Tools", "Vantrel", "Log"}},
        {"leading, doubled and trailing", "\\\\a\\\\\\b\\\\", "\\", {"a", "b"}},
        {"separators only", "\\\\\\", "\\", {}},
        {"empty", "", "\\", {}},
        {"no separator", "abc", "\\", {"abc"}},
        {"every separator character counts", "a/b\\c", "/\\", {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Split(c.text, c.separators), c.expected) << c.name;
    }
}

TEST(PathPiecesTest, ATrailByteThatEqualsASeparatorDoesNotSplit) {
    const bool doubleByte = Text::IsLeadByte(0x95);
    // Each run must take the branch its code page stands for, or the test would prove nothing.
    ASSERT_EQ(doubleByte, Text::AnsiCodePage() != 1252);

    // The bytes after "C:\" are 95 5C. Read singly, 5C is a backslash that ends the folder; read
    // as a pair, they are one character, and the last separator is the one after the colon.
    const std::string folder = "C:\\" + kTrailBackslash;
    EXPECT_EQ(GetDirPart(folder, "\\"), doubleByte ? "C:\\" : folder);
    EXPECT_EQ(GetFilePart(folder, "\\"), doubleByte ? kTrailBackslash : "");
    EXPECT_EQ(GetTitlePart(folder, "\\"), doubleByte ? kTrailBackslash : "");
    // Here a real backslash follows the character, so both readings find the same last separator
    // and no branch is needed.
    EXPECT_EQ(GetDirPart(folder + "\\a.txt", "\\"), folder + "\\");
    EXPECT_EQ(Split("a\\" + kTrailBackslash + "\\b", "\\"),
              doubleByte ? (std::vector<std::string>{"a", kTrailBackslash, "b"})
                         : (std::vector<std::string>{"a", "\x95", "b"}));

    // A lead byte at the very end has no trail byte to take.
    const std::string cut = std::string("C:\\a") + "\x95";
    EXPECT_EQ(GetFilePart(cut, "\\"), std::string("a") + "\x95");
    // The added backslash now follows the lead byte. A double-byte code page takes it as the trail
    // byte, so the file part still begins after "C:\"; a single-byte one sees a separator at the
    // end and nothing after it.
    EXPECT_EQ(GetFilePart(cut + "\\", "\\"), doubleByte ? std::string("a") + "\x95" + "\\" : "");
}

} // namespace
