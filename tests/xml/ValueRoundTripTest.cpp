// Values through real files: what a file holds is read, written by the next save and read again
// unchanged, and a save that cannot keep a value says so.
#include "CodePage.h"
#include "Conversion.h"
#include "EveryCharacterOf949.h"
#include "IndexCheck.h"
#include "TempFolder.h"
#include "xml/XmlRecordReader.h"
#include "xml/XmlRecordWriter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

bool Korean() {
    return Text::AnsiCodePage() == 949;
}

using Fields = std::vector<std::pair<std::string, std::string>>;

// Two attributes of every record, in file order: Name and Parameter unless others are named.
Fields ReadFields(const std::string& file, bool* altered = nullptr, const char* first = "Name",
                  const char* second = "Parameter") {
    XmlRecordReader reader;
    EXPECT_TRUE(reader.Load(file.c_str())) << reader.Doc().Report();
    if (altered != nullptr) {
        *altered = reader.Doc().LoadAlteredText();
    }
    EXPECT_TRUE(reader.SelectPath("/ShortCutList"));
    EXPECT_TRUE(reader.SetRecordName("ShortCut"));
    std::string one;
    std::string other;
    reader.BindString(first, one);
    reader.BindString(second, other);
    Fields fields;
    while (reader.NextRecord()) {
        fields.emplace_back(one, other);
        one.clear();
        other.clear();
    }
    return fields;
}

bool WriteFields(const std::string& file, const Fields& fields) {
    XmlRecordWriter writer;
    EXPECT_TRUE(writer.Open(file.c_str(), "ShortCutList"));
    for (const auto& [name, parameter] : fields) {
        writer.AddRecord("ShortCut");
        writer.SetField("Name", name.c_str());
        writer.SetField("Parameter", parameter.c_str());
    }
    return writer.Close();
}

std::string EucKrFile(const Fields& fields) {
    std::string text = "<?xml version=\"1.0\" encoding=\"euc-kr\"?>\r\n<ShortCutList>\r\r\n";
    for (const auto& [name, parameter] : fields) {
        text.append("<ShortCut Path=\"C:\\x.exe\" Name=\"")
            .append(name)
            .append("\" Parameter=\"")
            .append(parameter)
            .append("\" HotKey=\"0|0\"/>\r\r\n");
    }
    return text + "</ShortCutList>\r\r\n";
}

TEST(ValueRoundTripTest, AFileDeclaredEucKrKeepsEveryCharacterOf949) {
    if (!Korean()) {
        GTEST_SKIP() << "code page 1252 holds no Korean text; what such a load keeps is another case";
    }
    TempFolder folder;
    // The syllable of the report first: 8C 63 B9 E6, "ttom-bang", whose 63 is the letter c.
    Fields fields{{"\x8C\x63\xB9\xE6", "-x"}};
    const std::vector<std::string> every = EveryCharacterOf949();
    for (const std::string& text : every) {
        fields.emplace_back(text, std::to_string(fields.size()));
    }
    ASSERT_GT(every.size(), 120u);
    const std::string file = folder.Write("Vantrel.xml", EucKrFile(fields));

    bool altered = true;
    EXPECT_EQ(ReadFields(file, &altered), fields);
    EXPECT_FALSE(altered) << "nothing of the file had to change";
    ASSERT_TRUE(WriteFields(file, fields));
    EXPECT_NE(ReadBytes(file).find("Name=\"\xEB\x98\xA0\xEB\xB0\xA9\""), std::string::npos)
        << "UTF-8 on disk";
    EXPECT_EQ(ReadFields(file, &altered), fields);
    EXPECT_FALSE(altered);
}

// Line breaks and tabs in values are written as references, so that no save changes them and every
// reader (which turns raw ones into blanks) reads what was written.
TEST(ValueRoundTripTest, LineBreaksAndTabsSurviveEverySave) {
    TempFolder folder;
    const std::string file = folder.Write(
        "Vantrel.xml", "<ShortCutList><ShortCut Name=\"Line&#10;Break\" Parameter=\"tab&#9;here\"/>"
                       "<ShortCut Name=\"Windows&#13;&#10;line\" Parameter=\"cr&#13;only\"/></ShortCutList>");
    const Fields expected{{"Line\nBreak", "tab\there"}, {"Windows\r\nline", "cr\ronly"}};
    ASSERT_EQ(ReadFields(file), expected);
    std::string first;
    for (int save = 1; save <= 3; ++save) {
        ASSERT_TRUE(WriteFields(file, ReadFields(file))) << "save " << save;
        const std::string bytes = ReadBytes(file);
        EXPECT_NE(bytes.find("Name=\"Line&#10;Break\" Parameter=\"tab&#9;here\""), std::string::npos)
            << bytes;
        EXPECT_NE(bytes.find("Name=\"Windows&#13;&#10;line\" Parameter=\"cr&#13;only\""), std::string::npos)
            << bytes;
        EXPECT_EQ(ReadFields(file), expected) << "save " << save;
        if (save == 1) {
            first = bytes;
        }
        EXPECT_EQ(bytes, first) << "save " << save << " wrote the same file";
    }
}

// Earlier writers put line breaks into values as they were, and their text mode made each LF a
// CR LF: such a file reads back the values that were saved.
TEST(ValueRoundTripTest, RawLineBreaksOfEarlierWritersReadAsTheValuesSaved) {
    TempFolder folder;
    const std::string file =
        folder.Write("Vantrel.xml", "<ShortCutList>\r\r\n"
                                    "<ShortCut Name=\"Line\r\nBreak\" Parameter=\"tab\there\"/>\r\r\n"
                                    "<ShortCut Name=\"Windows\r\r\nline\" Parameter=\"a\rb\"/>\r\r\n"
                                    "</ShortCutList>\r\r\n");
    EXPECT_EQ(ReadFields(file), (Fields{{"Line\nBreak", "tab\there"}, {"Windows\r\nline", "a\rb"}}));
}

// A value that ends in a lead byte (a cut character) must not take the closing quote for its trail
// byte: the lead byte becomes '?', the next field stays a field, and the save is not reported clean.
TEST(ValueRoundTripTest, AValueEndingInALeadByteKeepsItsQuoteAndTheSaveIsNotClean) {
    TempFolder folder;
    const std::string file = folder.File("Vantrel.xml");
    XmlRecordWriter writer;
    ASSERT_TRUE(writer.Open(file.c_str(), "ShortCutList"));
    ASSERT_TRUE(writer.AddRecord("ShortCut"));
    ASSERT_TRUE(writer.SetField("Path", "C:\\\xB0\xA1\x81"));
    ASSERT_TRUE(writer.SetField("Name", "first"));
    ASSERT_TRUE(writer.AddRecord("ShortCut"));
    ASSERT_TRUE(writer.SetField("Name", "second"));
    EXPECT_TRUE(IndexMatchesReparse(writer.Doc()));
    // Under 1252 the bytes are three characters of their own.
    const std::string path = Korean() ? "C:\\\xB0\xA1?" : "C:\\\xB0\xA1\x81";
    EXPECT_EQ(writer.Doc().ReadAttribute(2, "Path"), path);
    EXPECT_EQ(writer.Doc().ReadAttribute(2, "Name"), "first");
    EXPECT_EQ(writer.Close(), !Korean());
    EXPECT_EQ(writer.Saved(), !Korean());

    EXPECT_EQ(ReadFields(file, nullptr, "Path", "Name"), (Fields{{path, "first"}, {"", "second"}}))
        << "the file was written and loads: " << ReadBytes(file);
}

// Bytes that are no character of the ANSI code page cannot reach the file as they are.
TEST(ValueRoundTripTest, ASaveThatHadToReplaceCharactersIsNotClean) {
    TempFolder folder;
    const std::string file = folder.File("Vantrel.xml");
    const Fields fields{{"a\xC7 b", "x"}, {"kept", "y"}};
    EXPECT_EQ(WriteFields(file, fields), !Korean());
    const Fields read = ReadFields(file);
    ASSERT_EQ(read.size(), 2u) << "everything else is saved";
    EXPECT_EQ(read[0].first == fields[0].first, !Korean());
    EXPECT_EQ(read[1], fields[1]);
}

// Whether every byte of the value belongs to a character of the ANSI code page, as the system
// decodes it.
bool IsWholeText(const std::string& value) {
    std::u16string units(value.size() + 1, u'\0');
    bool replaced = true;
    return value.empty() || (Text::ToUtf16(0, value.data(), static_cast<int>(value.size()), units.data(),
                                           static_cast<int>(units.size()), &replaced) != 0 &&
                             !replaced);
}

// Random values of the bytes that matter (markup characters, line breaks, lead and trail bytes,
// letters a trail byte may be) through the writer and the reader, with the system's own conversions:
// a clean save gives every value back, any save gives back every value that is whole text, and under
// 1252 every save is clean.
TEST(ValueRoundTripTest, RandomValuesComeBackOrTheSaveSaysItWasNotClean) {
    constexpr char kBytes[] = "aZc 09&<>\"';=/?\t\r\n\x80\x81\x8C\xA1\xB0\xB9\xC7\xE6\xFE\xFF";
    std::mt19937 random(12);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kBytes - 2);
    std::uniform_int_distribution<int> length(0, 12);
    TempFolder folder;
    const std::string file = folder.File("Vantrel.xml");
    int lossy = 0;
    for (int round = 0; round < 300; ++round) {
        Fields fields(8);
        for (auto& [name, parameter] : fields) {
            for (std::string* value : {&name, &parameter}) {
                for (int i = length(random); i > 0; --i) {
                    *value += kBytes[pick(random)];
                }
            }
        }
        const bool saved = WriteFields(file, fields);
        lossy += saved ? 0 : 1;
        EXPECT_TRUE(saved || Korean()) << "round " << round;
        const Fields read = ReadFields(file);
        ASSERT_EQ(read.size(), fields.size()) << "round " << round << ": " << ReadBytes(file);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            for (const auto& [written, back] :
                 {std::pair{fields[i].first, read[i].first}, std::pair{fields[i].second, read[i].second}}) {
                EXPECT_TRUE(back == written || (!saved && !IsWholeText(written)))
                    << "round " << round << ": " << testing::PrintToString(written) << " read as "
                    << testing::PrintToString(back);
            }
        }
    }
    EXPECT_EQ(lossy > 0, Korean()) << "under 949 some random values are cut or broken characters";
}

} // namespace
