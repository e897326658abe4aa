#include "CodePage.h"
#include "EncodingNames.h"
#include "TempFolder.h"
#include "TextConversion.h"
#include "xml/XmlDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

bool Korean() {
    return Text::AnsiCodePage() == 949;
}

std::string Fixture(const char* name) {
    return std::string(VANTREL_XML_FIXTURES) + "/" + name;
}

std::string Catalogue(std::string_view declaration, std::string_view name,
                      std::string_view lineEnd = "\r\n") {
    std::string text(declaration);
    text += "<ShortCutList>";
    text += lineEnd;
    text += R"(<ShortCut Path="C:\Tools\app.exe" Name=")";
    text += name;
    text += R"(" Parameter="-x" HotKey="3|65"/>)";
    text += lineEnd;
    text += "</ShortCutList>";
    text += lineEnd;
    return text;
}

std::string Declaration(std::string_view encoding) {
    return "<?xml version=\"1.0\" encoding=\"" + std::string(encoding) + "\"?>\r\n";
}

std::string Read(std::string_view encoding, std::size_t length) {
    return "<read encoding=\"" + std::string(encoding) + "\" length=\"" + std::to_string(length) + "\"/>";
}

// The entries of a conversion to the ANSI code page of text, lossy or not.
std::string Converted(const std::string& text, bool lossy) {
    return "<converted_to encoding=\"\" length=\"" + std::to_string(text.size()) + "\"/>" +
           (lossy ? "<conversion_loss/>" : "");
}

// "Café 한글" in the ANSI code page: é has a best fit in 949, the syllables have none in 1252.
std::string MixedName() {
    return Korean() ? "Cafe \xC7\xD1\xB1\xDB" : "Caf\xE9 ??";
}

struct FixtureCase {
    const char* file;
    std::string text;
    std::string report;
    std::uint32_t marks;
};

std::vector<FixtureCase> FixtureCases() {
    const bool korean = Korean();
    const std::string utf8 = Catalogue(Declaration("UTF-8"), MixedName());
    const std::string utf16 = Catalogue(Declaration("UTF-16"), MixedName());
    const std::string undeclared = Catalogue("", MixedName());
    const std::string eucKr =
        Catalogue(Declaration("euc-kr"), korean ? "\xC7\xD1\xB1\xDB \xB8\xDE\xB8\xF0" : "?? ??", "\r\r\n");
    // Under 949 the letter's byte E9 is a lead byte, which the quote after it cannot complete.
    const std::string cp1252 = "\r\n" + Catalogue("", korean ? "Caf?" : "Caf\xE9");
    const std::string html = std::string("<html>\r\n<head><title>t</title><meta http-equiv=\"Content-Type\" "
                                         "content=\"text/html; charset=euc-kr\"/></head>\r\n<body>") +
                             (korean ? "\xC7\xD1\xB1\xDB" : "??") + "</body>\r\n</html>\r\n";
    return {
        {"utf8-bom.xml", utf8, "<bom/>" + Read("UTF-8", 159) + Converted(utf8, !korean), DocFlags::BomUtf8},
        {"utf8-declared.xml", utf8, Read("UTF-8", 159) + Converted(utf8, !korean), 0},
        {"utf8-undeclared.xml", undeclared,
         Read("UTF-8", 119) + Converted(undeclared, !korean) + "<utf8_detection/>", 0},
        {"utf16le-bom.xml", utf16, "<bom/>" + Read("UTF-16LE", 155) + Converted(utf16, !korean),
         DocFlags::BomUtf16Le},
        {"utf16be-bom.xml", utf16,
         "<bom/>" + Read("UTF-16BE", 155) + "<endian_swap/>" + Converted(utf16, !korean),
         DocFlags::BomUtf16Be},
        {"euc-kr.xml", eucKr, Read("euc-kr", 160) + Converted(eucKr, !korean), 0},
        {"cp1252-undeclared.xml", cp1252,
         Read("", 113) + "<utf8_detection/>" + (korean ? "<conversion_loss/>" : ""), 0},
        {"html-meta.html", html, Read("euc-kr", 136) + Converted(html, !korean), 0},
    };
}

TEST(FileLoadTest, ReadsEveryEncodingIntoTheAnsiCodePage) {
    for (const auto& c : FixtureCases()) {
        XmlDoc doc;
        EXPECT_TRUE(doc.LoadFromFile(Fixture(c.file).c_str())) << c.file << ": " << doc.Report();
        EXPECT_EQ(doc.Text(), c.text) << c.file;
        EXPECT_EQ(doc.Report(), c.report) << c.file;
        EXPECT_EQ(doc.Flags(), c.marks) << c.file;
    }
}

TEST(FileLoadTest, UndeclaredTextIsSniffedForUtf8) {
    struct Case {
        std::string bytes;
        std::string text;
        std::string report;
    };
    const std::string utf8Text = Korean() ? " <a n=\"e\"/>" : " <a n=\"\xE9\"/>";
    const Case cases[] = {
        {" <a n=\"x\"/>", " <a n=\"x\"/>", Read("UTF-8", 11) + "<utf8_detection/>"},
        {" <a n=\"\xC3\xA9\"/>", utf8Text,
         Read("UTF-8", 12) + Converted(utf8Text, false) + "<utf8_detection/>"},
        // Under 949 E9 is a lead byte that makes no character with the letter after it.
        {" <a n=\"\xE9t\xE9t\"/>", Korean() ? " <a n=\"?t?t\"/>" : " <a n=\"\xE9t\xE9t\"/>",
         Read("", 14) + "<utf8_detection/>" + (Korean() ? "<conversion_loss/>" : "")},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        XmlDoc doc;
        EXPECT_TRUE(doc.LoadFromFile(folder.Write("sniffed.xml", c.bytes).c_str())) << c.bytes;
        EXPECT_EQ(doc.Text(), c.text) << c.bytes;
        EXPECT_EQ(doc.Report(), c.report) << c.bytes;
    }
}

// A file that names no encoding (saved by an editor in the system's code page) is read as its
// editor took it: UTF-8 only when it reads as UTF-8, whatever its first byte.
TEST(FileLoadTest, AFileThatNamesNoEncodingIsReadAsItsEditorSavedIt) {
    struct Case {
        const char* name;
        std::string value; // as written in the file
        // As read, and whether the load altered the text: under 949, then under 1252.
        std::string read949;
        bool altered949;
        std::string read1252;
        bool altered1252;
    };
    const Case cases[] = {
        // Under 949 the letter's byte is a lead byte that the quote cannot complete.
        {"code page 1252", "Caf\xE9", "Caf?", true, "Caf\xE9", false},
        // B0 A1 B3 AA would pass a test that looks only at the high bits of the bytes; D1 B1 inside
        // C7 D1 B1 DB is UTF-8 by chance.
        {"code page 949", "\xB0\xA1\xB3\xAA \xC7\xD1\xB1\xDB", "\xB0\xA1\xB3\xAA \xC7\xD1\xB1\xDB", false,
         "\xB0\xA1\xB3\xAA \xC7\xD1\xB1\xDB", false},
        {"UTF-8", "Caf\xC3\xA9", "Cafe", true, "Caf\xE9", false},
        // Most reads as UTF-8 and one byte does not: UTF-8, the one byte replaced.
        {"UTF-8 and a byte that is not", "Caf\xC3\xA9 \xC3\xA9t\xC3\xA9 \xE9", "Cafe ete ?", true,
         "Caf\xE9 \xE9t\xE9 ?", true},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        for (const char* before : {"", " "}) {
            XmlDoc doc;
            const std::string text = std::string(before) + "<a n=\"" + c.value + "\"/>";
            ASSERT_TRUE(doc.LoadFromFile(folder.Write("undeclared.xml", text).c_str())) << c.name;
            ASSERT_TRUE(doc.FindSibling("a")) << c.name;
            EXPECT_EQ(doc.ReadAttribute(doc.CurrentIndex(), "n"), Korean() ? c.read949 : c.read1252)
                << c.name << " after \"" << before << "\"";
            EXPECT_EQ(doc.LoadAlteredText(), Korean() ? c.altered949 : c.altered1252) << c.name;
        }
    }
}

TEST(FileLoadTest, ZeroUnitsAreRemoved) {
    TempFolder folder;
    XmlDoc bytes;
    EXPECT_TRUE(bytes.LoadFromFile(folder.Write("bytes.xml", std::string("<a>\0x\0</a>", 10)).c_str()));
    EXPECT_EQ(bytes.Text(), "<a>x</a>");
    EXPECT_EQ(bytes.Report(), Read("UTF-8", 10) + "<nulls_removed count=\"2\"/><utf8_detection/>");

    XmlDoc units;
    const std::string utf16("\xFF\xFE<\0a\0\0\0/\0>\0", 12);
    EXPECT_TRUE(units.LoadFromFile(folder.Write("units.xml", utf16).c_str()));
    EXPECT_EQ(units.Text(), "<a/>");
    EXPECT_EQ(units.Report(),
              "<bom/>" + Read("UTF-16LE", 5) + "<nulls_removed count=\"1\"/>" + Converted("<a/>", false));
}

// Whether a load had to change the file's text to hold it, so that its next save would not write
// the file as it was.
TEST(FileLoadTest, TellsWhetherTheTextWasKeptAsItStands) {
    struct Case {
        const char* name;
        std::string bytes;
        bool altered;
    };
    const Case cases[] = {
        {"plain", "<a b=\"c\"/>", false},
        {"zero byte removed", std::string("<a b=\"C:\\a\0b.exe\"/>", 19), true},
        {"invalid UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a b=\"\xC3\"/>", true},
        // 949 has no é: the system writes e for it, and the file's text is gone all the same.
        {"UTF-8 é", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a b=\"Caf\xC3\xA9\"/>", Korean()},
        {"reference to é", "<a b=\"Caf&#233;\"/>", Korean()},
        {"reference to é in hex", "<a b=\"Caf&#xE9;\"/>", Korean()},
        // Without any equivalent the reference is read as it stands and written back as such.
        {"reference to a syllable", "<a b=\"&#44032;\"/>", false},
        {"reference to ASCII", "<a b=\"&#65;&amp;\"/>", false},
        {"undecodable euc-kr", "<?xml version=\"1.0\" encoding=\"euc-kr\"?><a b=\"\xC7 \"/>", true},
        // Hangul has no place in 1252.
        {"euc-kr", "<?xml version=\"1.0\" encoding=\"euc-kr\"?><a b=\"\xB0\xA1\x8C\x63\"/>", !Korean()},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        XmlDoc doc;
        EXPECT_TRUE(doc.LoadFromFile(folder.Write("case.xml", c.bytes).c_str())) << c.name;
        EXPECT_EQ(doc.LoadAlteredText(), c.altered) << c.name << ": " << doc.Report();
    }
    XmlDoc doc;
    EXPECT_FALSE(doc.LoadAlteredText()) << "before any load";
    EXPECT_TRUE(doc.LoadFromFile(folder.Write("first.xml", std::string("<a>\0</a>", 8)).c_str()));
    EXPECT_TRUE(doc.LoadAlteredText());
    EXPECT_TRUE(doc.LoadFromFile(folder.Write("second.xml", "<a/>").c_str()));
    EXPECT_FALSE(doc.LoadAlteredText()) << "each load tells of its own";
}

// A lead byte of a double-byte code page that no trail byte follows (a cut character, as earlier
// writers wrote a value's last byte) is read as one character of its own: the quote or "<" after it
// stays what it is, and every other attribute and element reads as written.
TEST(FileLoadTest, ALeadByteWithoutItsTrailByteLeavesTheMarkupAfterItAlone) {
    struct Case {
        const char* name;
        std::string declaration;
        // b and c as read, and whether the load altered the text: under 949, then under 1252.
        std::string b949, c949;
        bool altered949;
        std::string b1252, c1252;
        bool altered1252;
    };
    const Case cases[] = {
        {"declared euc-kr", Declaration("euc-kr"), "x?", "y?", true, "x?", "y?", true},
        // Read as it stands under 949; converted under 1252.
        {"declared as code page 949", Declaration("ks_c_5601-1987"), "x?", "y?", true, "x?", "y?", true},
        // Taken as ANSI text: under 1252 the byte is a character (the degree sign).
        {"undeclared", " ", "x?", "y?", true, "x\xB0", "y\xB0", false},
        {"unknown encoding name", Declaration("x-unknown"), "x?", "y?", true, "x\xB0", "y\xB0", false},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        const std::string text = c.declaration + "<a b=\"x\xB0\" c=\"y\xB0\">\xB0<d e=\"1\"/>\xB0</a>\xB0";
        XmlDoc doc;
        ASSERT_TRUE(doc.LoadFromFile(folder.Write("cut.xml", text).c_str()))
            << c.name << ": " << doc.Report();
        ASSERT_TRUE(doc.FindSibling("a")) << c.name;
        EXPECT_EQ(doc.ReadAttribute(doc.CurrentIndex(), "b"), Korean() ? c.b949 : c.b1252) << c.name;
        EXPECT_EQ(doc.ReadAttribute(doc.CurrentIndex(), "c"), Korean() ? c.c949 : c.c1252) << c.name;
        EXPECT_EQ(doc.LoadAlteredText(), Korean() ? c.altered949 : c.altered1252) << c.name;
        ASSERT_TRUE(doc.FindChild("d")) << c.name;
        EXPECT_EQ(doc.ReadAttribute(doc.ChildIndex(), "e"), "1") << c.name;
    }
    // A trail byte that is an ASCII letter still belongs to its lead byte: 8C 63 is one syllable.
    XmlDoc syllable;
    ASSERT_TRUE(syllable.LoadFromFile(
        folder.Write("syllable.xml", Declaration("euc-kr") + "<a b=\"\x8C\x63\"/>").c_str()));
    ASSERT_TRUE(syllable.FindSibling("a"));
    EXPECT_EQ(syllable.ReadAttribute(syllable.CurrentIndex(), "b"), Korean() ? "\x8C\x63" : "?");
}

std::string Repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// Large files are read and converted a piece at a time: whatever lies where the pieces meet (accented
// letters, syllables whose trail byte is an ASCII letter, lead bytes before a blank or a zero byte, a
// long run without ASCII), the text is the conversion of the whole file.
TEST(FileLoadTest, LargeFilesConvertAsTheirWholeText) {
    struct Case {
        const char* encoding;
        std::string filler; // repeated between the markup until the file passes three megabytes
    };
    const Case cases[] = {
        {"UTF-8", "Caf\xC3\xA9 \xED\x95\x9C\xEA\xB8\x80 x"},
        {"UTF-8", std::string(700'000, '\xC3') + std::string(700'000, '\xA9')},
        {"UTF-8", std::string("\xE2\x82\xAC\0\xC3", 5) + "a\xA9\xF0\x9F\x98\x80"},
        {"euc-kr", "\x8C\x63\xB0\x41 \xC7\xD1\x20\x81 \xC7"},
        {"euc-kr", std::string("\x8C\0\x63\x81", 4)},
        {"euc-kr", Repeated("\xB0\xA1", 600'000) + "\x81 " + Repeated("\xB0\xA1", 600'000)},
        {"windows-1252", "Caf\xE9 \x80\x9F "},
    };
    for (const Case& c : cases) {
        std::string file = Declaration(c.encoding) + "<a>";
        while (file.size() < 3'200'000) {
            file += "<b v=\"";
            file += c.filler;
            file += "\"/>";
        }
        file += "</a>";
        std::string whole = file;
        whole.erase(std::remove(whole.begin(), whole.end(), '\0'), whole.end());
        const auto needed =
            Encoding::ConvertText(c.encoding, "", whole.data(), static_cast<int>(whole.size()), nullptr, 0);
        std::string expected(static_cast<std::size_t>(needed.length), '\0');
        const auto converted =
            Encoding::ConvertText(c.encoding, "", whole.data(), static_cast<int>(whole.size()),
                                  expected.data(), static_cast<int>(expected.size()));
        ASSERT_EQ(converted.length, needed.length) << c.encoding;

        TempFolder folder;
        XmlDoc doc;
        doc.LoadFromFile(folder.Write("large.xml", file).c_str());
        EXPECT_TRUE(doc.Text() == expected)
            << c.encoding << ": " << doc.Text().size() << " bytes, " << expected.size() << " expected";
        const std::size_t zeros = file.size() - whole.size();
        EXPECT_EQ(doc.Report().find("<nulls_removed count=\"" + std::to_string(zeros) + "\"/>") !=
                      std::string::npos,
                  zeros > 0)
            << doc.Report().substr(0, 300);
        // Text already in the ANSI code page is taken as it is.
        if (Encoding::EncodingsDiffer(c.encoding, "")) {
            EXPECT_NE(doc.Report().find(Converted(expected, converted.usedDefault)), std::string::npos)
                << doc.Report().substr(0, 300);
        }
    }
}

TEST(FileLoadTest, AnOddByteAfterUtf16UnitsIsDropped) {
    TempFolder folder;
    XmlDoc doc;
    EXPECT_TRUE(doc.LoadFromFile(folder.Write("odd.xml", std::string("\xFE\xFF\0<\0a\0/\0>X", 11)).c_str()));
    EXPECT_EQ(doc.Text(), "<a/>");
    EXPECT_EQ(doc.Report(), "<bom/>" + Read("UTF-16BE", 4) + "<endian_swap/>" + Converted("<a/>", false));
}

TEST(FileLoadTest, WideEncodingsDeclaredWithoutAMarkAreReadByteByByte) {
    TempFolder folder;
    const std::string utf16 = R"(<?xml version="1.0" encoding="UTF-16"?><a/>)";
    XmlDoc doc;
    EXPECT_TRUE(doc.LoadFromFile(folder.Write("utf16.xml", utf16).c_str()));
    EXPECT_EQ(doc.Text(), utf16);
    EXPECT_EQ(doc.Report(), Read("UTF-16", utf16.size()) + Converted(utf16, false));

    const std::string utf32 = R"(<?xml version="1.0" encoding="UTF-32"?><a/>)";
    EXPECT_FALSE(doc.LoadFromFile(folder.Write("utf32.xml", utf32).c_str()));
    EXPECT_EQ(doc.Text(), "");
    EXPECT_EQ(doc.Report(), Read("UTF-32", utf32.size()) + Converted("", false));
}

TEST(FileLoadTest, EmptyFileIsReadButDoesNotParse) {
    TempFolder folder;
    XmlDoc doc;
    EXPECT_FALSE(doc.LoadFromFile(folder.Write("empty.xml", "").c_str()));
    EXPECT_EQ(doc.Text(), "");
    EXPECT_EQ(doc.Report(), Read("", 0));
}

TEST(FileLoadTest, MissingFileGivesTheSystemsError) {
    TempFolder folder;
    XmlDoc doc;
    EXPECT_TRUE(doc.SetText("<old/>"));
    EXPECT_FALSE(doc.LoadFromFile(folder.File("missing.xml").c_str()));
#ifdef _WIN32
    char message[100] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_FILE_NOT_FOUND,
                   0, message, sizeof message, nullptr);
    std::string text(message);
#else
    std::string text(std::strerror(ENOENT));
#endif
    text.resize(text.find_first_of("\r\n") == std::string::npos ? text.size() : text.find_first_of("\r\n"));
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(doc.Report(), "<file_error msg=\"" + text + "\" n=\"2\"/>");
    EXPECT_EQ(doc.Text(), "");
    EXPECT_FALSE(doc.FindSibling(nullptr)) << "nothing of the old document is left";
}

TEST(FileLoadTest, AFolderIsNoFile) {
    TempFolder folder;
    XmlDoc doc;
    EXPECT_FALSE(doc.LoadFromFile(folder.Path().string().c_str()));
    EXPECT_TRUE(doc.Report().starts_with("<file_error msg=")) << doc.Report();
}

TEST(FileLoadTest, MarksOfAnEarlierLoadAreCleared) {
    XmlDoc doc;
    doc.SetFlags(DocFlags::BomUtf16Be | DocFlags::CaseBlind);
    EXPECT_TRUE(doc.LoadFromFile(Fixture("utf8-bom.xml").c_str()));
    EXPECT_EQ(doc.Flags(), DocFlags::BomUtf8 | DocFlags::CaseBlind);
    EXPECT_TRUE(doc.LoadFromFile(Fixture("utf8-declared.xml").c_str()));
    EXPECT_EQ(doc.Flags(), DocFlags::CaseBlind);
}

TEST(FileLoadTest, RefusedInStreamModes) {
    for (const std::uint32_t mode : {DocFlags::StreamRead, DocFlags::StreamWrite}) {
        XmlDoc doc;
        doc.SetFlags(mode);
        EXPECT_FALSE(doc.LoadFromFile(Fixture("utf8-declared.xml").c_str()));
        EXPECT_EQ(doc.Report(), "");
    }
}

TEST(FileLoadTest, ParseEntriesFollowTheFileEntries) {
    TempFolder folder;
    XmlDoc doc;
    EXPECT_FALSE(doc.LoadFromFile(folder.Write("broken.xml", "\xEF\xBB\xBF<a><b></a>").c_str()));
    EXPECT_EQ(doc.Report(), "<bom/>" + Read("UTF-8", 10) + Converted("<a><b></a>", false) +
                                "<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"7\"/>");
}

} // namespace
