/*
 * Tests that save records through XmlRecordWriter. Open names the target and the root element,
 * AddRecord starts a record, SetField adds attributes to it, and Close saves and reports the
 * result; a writer destroyed without Close saves too, if Open succeeded. Some tests compare the
 * bytes of the file or read it back with XmlRecordReader, others compare the document in memory
 * with one built by XmlDoc. The rest check that a failed save leaves the old content and the files
 * beside it as they were.
 */
#include "CodePage.h"
#include "TempFolder.h"
#include "xml/XmlRecordReader.h"
#include "xml/XmlRecordWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// This line ends in \r\n, while the element lines after it end in \r\r\n; the byte comparisons
// below depend on the difference.
constexpr std::string_view kDeclarationLine = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

struct Record {
    std::string path;
    std::string name;
    std::string parameter;
    std::string hotKey;
};

// Writes all four fields for every record, empty ones included, in a fixed order, so the bytes of
// the file can be foretold. The result is that of Close, which is where a failed save shows.
bool WriteCatalogue(const std::string& file, const std::vector<Record>& records) {
    XmlRecordWriter writer;
    EXPECT_TRUE(writer.Open(file.c_str(), "ShortCutList"));
    for (const auto& r : records) {
        writer.AddRecord("ShortCut");
        writer.SetField("Path", r.path.c_str());
        writer.SetField("Name", r.name.c_str());
        writer.SetField("Parameter", r.parameter.c_str());
        writer.SetField("HotKey", r.hotKey.c_str());
    }
    return writer.Close();
}

// Reads back what WriteCatalogue wrote. The bindings refer to the members of one Record, which is
// copied into the list after each NextRecord.
std::vector<Record> ReadCatalogue(const std::string& file) {
    XmlRecordReader reader;
    EXPECT_TRUE(reader.Load(file.c_str())) << reader.Doc().Report();
    EXPECT_TRUE(reader.SelectPath("/ShortCutList"));
    EXPECT_TRUE(reader.SetRecordName("ShortCut"));
    Record current;
    reader.BindString("Path", current.path);
    reader.BindString("Name", current.name);
    reader.BindString("Parameter", current.parameter);
    reader.BindString("HotKey", current.hotKey);
    std::vector<Record> records;
    while (reader.NextRecord()) {
        records.push_back(current);
        // An empty attribute leaves its variable alone, so without this reset a record with
        // Parameter="" would show the parameter of the record before it. Assigning keeps the
        // strings in place, and the bindings stay valid.
        current = {};
    }
    return records;
}

// The second record holds all five characters that are escaped: & < > and both quotes. The empty
// Parameter is still written, as Parameter="".
TEST(RecordWriterTest, WritesTheCatalogueFormat) {
    TempFolder folder;
    const std::string file = folder.File("Vantrel.xml");
    ASSERT_TRUE(WriteCatalogue(file, {{"C:\\Tools\\app.exe", "App", "", "3|65"},
                                      {"C:\\a&b.txt", "Say \"hi\" <'now'>", "-x -y", "0|0"}}));
    EXPECT_EQ(ReadBytes(file), std::string(kDeclarationLine) +
                                   "<ShortCutList>\r\r\n"
                                   "<ShortCut Path=\"C:\\Tools\\app.exe\" Name=\"App\" Parameter=\"\" "
                                   "HotKey=\"3|65\"/>\r\r\n"
                                   "<ShortCut Path=\"C:\\a&amp;b.txt\" Name=\"Say &quot;hi&quot; "
                                   "&lt;&apos;now&apos;&gt;\" Parameter=\"-x -y\" HotKey=\"0|0\"/>\r\r\n"
                                   "</ShortCutList>\r\r\n");
}

// A writer and the document AppendElement and WriteAttribute build beside it, given the same calls.
class WriterBeside {
public:
    WriterBeside() {
        EXPECT_TRUE(m_writer.Open(m_folder.File("w.xml").c_str(), "Root"));
        EXPECT_TRUE(m_expected.AppendElement("Root", nullptr, 0));
        // Later elements have to go inside Root, as the writer's records do.
        EXPECT_TRUE(m_expected.Enter());
    }
    void AddRecord(const char* name) {
        // The results are compared as well as the text, so both sides must also refuse the same
        // names.
        EXPECT_EQ(m_writer.AddRecord(name), m_expected.AppendElement(name, nullptr, 0));
    }
    void SetField(const char* name, const char* value) {
        // CurrentIndex is asked for at each call, so the field goes to the element the cursor is
        // on at that moment, even when no record was added before.
        EXPECT_EQ(m_writer.SetField(name, value),
                  m_expected.WriteAttribute(m_expected.CurrentIndex(), name, value, 0));
    }
    // Compares the whole text, so attribute order, escapes and line ends must agree too.
    bool Same() const { return m_writer.Doc().Text() == m_expected.Text(); }

private:
    // Members are destroyed in reverse order. Close is never called here, so the writer saves in
    // its destructor and needs the folder to exist until then.
    TempFolder m_folder;
    XmlRecordWriter m_writer;
    XmlDoc m_expected;
};

// Whatever names the fields have, in whatever order and repetition, the writer's document is the one
// AppendElement and WriteAttribute build.
TEST(RecordWriterTest, FieldsGiveTheDocumentWriteAttributeGives) {
    // Plain pointers, so that a null name or value can be passed as well as an empty one.
    struct Field {
        const char* name;
        const char* value;
    };
    // Repeated names, names with blanks or brackets beside the plain name they contain, empty and
    // null names, names differing only in case, and values with line breaks or a lone \x81 byte.
    // The expected result is not spelled out: both sides just have to agree.
    const std::vector<std::vector<Field>> cases = {
        {{"Path", "C:\\a&b.txt"}, {"Name", "Say \"hi\" <now>"}, {"Parameter", ""}, {"HotKey", "3|65"}},
        {{"Name", "first"}, {"Name", "second"}, {"Path", "p"}, {"Name", "third"}},
        {{"Na me", "1"}, {"Na", "2"}, {"me", "3"}},
        {{"Path[1]", "1"}, {"Path", "2"}},
        {{"Path", "1"}, {"Path[1]", "2"}},
        {{"", "empty name"}, {"a", "1"}},
        {{"a", nullptr}, {"a", "1"}, {nullptr, "x"}},
        {{"x-y.z:w_1", "v"}, {"X-Y.Z:W_1", "V"}},
        {{"Path", "a\tb\r\nc\n"}, {"Name", "\xB0\xA1\x81"}, {"Parameter", "\x81"}, {"HotKey", "'\x81\"'"}},
    };
    for (const auto& fields : cases) {
        WriterBeside both;
        // The second round sets the same fields on a new record, so anything carried over from the
        // first would show.
        for (int record = 0; record < 2; ++record) {
            both.AddRecord("R");
            for (const Field& f : fields) {
                both.SetField(f.name, f.value);
                // Also while a record's fields are still held back.
                EXPECT_TRUE(both.Same()) << (f.name ? f.name : "null");
            }
        }
        EXPECT_TRUE(both.Same()) << (fields.front().name ? fields.front().name : "null");
    }
}

// A field that would make the start tag longer than its record can hold is refused, and the fields
// after it still go in, as WriteAttribute has it.
TEST(RecordWriterTest, AFieldTheStartTagCannotHoldIsRefusedAlone) {
    // Field a fits with one half. Adding b brings the two values to about the maximum by
    // themselves, and the element name, attribute names and quotes push the tag past it. The short
    // field c fits again.
    const std::string half(ElementRecord::MaxStartTagLength / 2, 'v');
    WriterBeside both;
    both.AddRecord("R");
    both.SetField("a", half.c_str());
    both.SetField("b", half.c_str());
    both.SetField("c", "1");
    both.AddRecord("R");
    both.SetField("d", "2");
    EXPECT_TRUE(both.Same());
}

TEST(RecordWriterTest, FieldsWithoutARecordGoWhereWriteAttributePutsThem) {
    WriterBeside both;
    // No record exists yet, so this field falls to whatever WriteAttribute does with the cursor's
    // index just after Root was entered.
    both.SetField("a", "1");
    both.AddRecord(nullptr);
    both.SetField("b", "2");
    both.AddRecord("R");
    both.SetField("b", "3");
    // Elements whose names a reading of the tag would end early take no attributes.
    for (const char* name : {"x=y", "q\"r", "s?t", "u'v", "w x"}) {
        both.AddRecord(name);
        both.SetField("c", "4");
    }
    EXPECT_TRUE(both.Same());
}

// With nothing inside, the root is one self-closing tag instead of a start and an end line. It can
// still be selected by its path, and simply yields no records.
TEST(RecordWriterTest, WithoutRecordsTheRootIsAnEmptyElement) {
    TempFolder folder;
    const std::string file = folder.File("empty.xml");
    ASSERT_TRUE(WriteCatalogue(file, {}));
    EXPECT_EQ(ReadBytes(file), std::string(kDeclarationLine) + "<ShortCutList/>\r\r\n");
    EXPECT_TRUE(ReadCatalogue(file).empty());
}

// Names in the ANSI code page reach the file as UTF-8 and come back unchanged.
TEST(RecordWriterTest, NonAsciiNamesRoundTripThroughUtf8) {
    // The byte strings below depend on the machine's code page: one set for 949, and one for every
    // other, written as 1252 encodes it.
    const bool korean = Text::AnsiCodePage() == 949;
    // 949: two syllables EUC-KR has, and one only UHC has; 1252: accented Latin and the euro sign.
    const std::string name = korean ? "\xC7\xD1\xB1\xDB \x8C\x63" : "Caf\xE9 \x80 \xC5";
    // In the 1252 set \xE9 becomes \xC3\xA9 and \x80 becomes \xE2\x82\xAC. In the Korean set
    // \x8C\x63 is one character whose second byte is also the letter c, so converting byte by byte
    // would give a different result.
    const std::string utf8 =
        korean ? "\xED\x95\x9C\xEA\xB8\x80 \xEB\x98\xA0" : "Caf\xC3\xA9 \xE2\x82\xAC \xC3\x85";
    TempFolder folder;
    const std::string file = folder.File("Vantrel.xml");
    ASSERT_TRUE(WriteCatalogue(file, {{"C:\\" + name + ".txt", name, name, "1|65"}}));
    // Looks at the raw bytes, because reading back alone would also succeed if the name had been
    // written without conversion.
    EXPECT_NE(ReadBytes(file).find("Name=\"" + utf8 + "\""), std::string::npos) << ReadBytes(file);
    const auto records = ReadCatalogue(file);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, name);
    EXPECT_EQ(records[0].path, "C:\\" + name + ".txt");
    EXPECT_EQ(records[0].parameter, name);
    EXPECT_EQ(records[0].hotKey, "1|65");
}

TEST(RecordWriterTest, TheOldFileStaysUntilTheNewOneIsComplete) {
    TempFolder folder;
    const std::string file = folder.Write("Vantrel.xml", "old content");
    {
        // Close is not called: the save happens when the writer is destroyed at the end of this
        // block. Until then the target keeps its old bytes and Saved stays false.
        XmlRecordWriter writer;
        ASSERT_TRUE(writer.Open(file.c_str(), "ShortCutList"));
        writer.AddRecord("ShortCut");
        writer.SetField("Name", "A");
        EXPECT_EQ(ReadBytes(file), "old content");
        EXPECT_FALSE(writer.Saved());
    }
    EXPECT_EQ(ReadBytes(file), std::string(kDeclarationLine) +
                                   "<ShortCutList>\r\r\n<ShortCut Name=\"A\"/>\r\r\n"
                                   "</ShortCutList>\r\r\n");
    // Counts the entries of the folder; the one expected is the target itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1)
        << "no temporary file is left";
}

TEST(RecordWriterTest, OpenFailsForAFolderThatDoesNotExist) {
    TempFolder folder;
    XmlRecordWriter writer;
    EXPECT_FALSE(writer.Open((folder.Path() / "missing" / "Vantrel.xml").string().c_str(), "ShortCutList"));
    EXPECT_TRUE(writer.AddRecord("ShortCut")) << "the document is still built";
    EXPECT_FALSE(writer.Close());
    EXPECT_FALSE(writer.Saved());
    // The failed save must not create the absent folder either.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
}

TEST(RecordWriterTest, AFailedReplaceLeavesNoTemporaryFileAndIsReported) {
    TempFolder folder;
    const std::string file = folder.Write("Vantrel.xml", "old content");
    XmlRecordWriter writer;
    // Open succeeds because the target is still an ordinary file, so the failure can only come up
    // in Close.
    ASSERT_TRUE(writer.Open(file.c_str(), "ShortCutList"));
    // Something else takes the target's place meanwhile: a folder cannot be replaced by a file.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_FALSE(writer.Close());
    EXPECT_FALSE(writer.Saved());
    EXPECT_TRUE(std::filesystem::is_directory(file));
    // The single entry left is the folder now standing at the target's path.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

// Whatever holds the names the save would write its new content under is left alone, and the
// save still goes through.
TEST(RecordWriterTest, NamesBesideTheFileThatAreTakenAreLeftAlone) {
    // Something placed beside the target before the save, either an empty folder or a file with
    // known content.
    struct Occupant {
        const char* name;
        bool folder;
    };
    // The last case takes two names at once, so the save has to get past both "Vantrel.xml.tmp"
    // and "Vantrel.xml.tmp.2".
    const std::vector<std::vector<Occupant>> cases{
        {{"Vantrel.xml.tmp", true}},
        {{"Vantrel.xml.tmp", false}},
        {{"Vantrel.xml.tmp", false}, {"Vantrel.xml.tmp.2", true}},
    };
    for (const auto& occupants : cases) {
        TempFolder folder;
        const std::string file = folder.Write("Vantrel.xml", "old content");
        for (const Occupant& occupant : occupants) {
            if (occupant.folder) {
                std::filesystem::create_directory(folder.File(occupant.name));
            } else {
                folder.Write(occupant.name, "someone's file");
            }
        }
        const std::string trace =
            std::string(occupants.back().name) + (occupants.back().folder ? " folder" : "");
        ASSERT_TRUE(WriteCatalogue(file, {{"C:\\x.exe", "A", "", "0|0"}})) << trace;
        EXPECT_EQ(ReadCatalogue(file).size(), 1u) << trace;
        for (const Occupant& occupant : occupants) {
            if (occupant.folder) {
                // A folder must stay empty: nothing may be written inside it either.
                EXPECT_TRUE(std::filesystem::is_empty(folder.File(occupant.name))) << trace;
            } else {
                EXPECT_EQ(ReadBytes(folder.File(occupant.name)), "someone's file") << trace;
            }
        }
        // The occupants and the target remain, which makes 2 + 1 = 3 entries in the last case. The
        // cast matches the signed type of distance.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}),
                  static_cast<std::ptrdiff_t>(occupants.size() + 1))
            << trace << ": no temporary file is left";
    }
}

#ifdef _WIN32
// Administrators on Linux (the host's root) may write read-only files; Windows refuses everyone.
TEST(RecordWriterTest, AReadOnlyFileIsLeftAsItWas) {
    TempFolder folder;
    const std::string file = folder.Write("Vantrel.xml", "old content");
    ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
    {
        // The block makes the destructor run before the checks: after a refused Open it must not
        // save, even though a record was added.
        XmlRecordWriter writer;
        EXPECT_FALSE(writer.Open(file.c_str(), "ShortCutList"));
        writer.AddRecord("ShortCut");
    }
    EXPECT_EQ(ReadBytes(file), "old content");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    // Windows does not delete read-only files, so the attribute is taken off again.
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The catalogue's folder may have a name in the ANSI code page: the save and the load use it as it is.
TEST(RecordWriterTest, AFolderWithANonAsciiNameHoldsTheCatalogue) {
    const std::string leaf = Text::AnsiCodePage() == 949 ? "\xC7\xD1\xB1\xDB \x8C\x63" : "Caf\xE9 \xC5";
    TempFolder folder;
    // The path is put together from bytes of the ANSI code page and given to the A functions, so
    // the name reaches the system in that encoding.
    const std::string inner = folder.Path().string() + "\\" + leaf;
    ASSERT_TRUE(CreateDirectoryA(inner.c_str(), nullptr)) << GetLastError();
    const std::string file = inner + "\\Vantrel.xml";
    ASSERT_TRUE(WriteCatalogue(file, {{"C:\\x.exe", leaf, "", "0|0"}}));
    const auto records = ReadCatalogue(file);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, leaf);
    EXPECT_TRUE(DeleteFileA(file.c_str()));
    // RemoveDirectoryA refuses a folder that is not empty, so once the catalogue is deleted its
    // success proves that the save left nothing behind.
    EXPECT_TRUE(RemoveDirectoryA(inner.c_str())) << "nothing else was left in the folder";
}

TEST(RecordWriterTest, AFileMadeReadOnlyDuringTheSaveKeepsItsContent) {
    TempFolder folder;
    const std::string file = folder.Write("Vantrel.xml", "old content");
    XmlRecordWriter writer;
    ASSERT_TRUE(writer.Open(file.c_str(), "ShortCutList"));
    // Set after Open has accepted the file, so the refusal has to come from Close.
    ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ(ReadBytes(file), "old content");
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}
#endif

TEST(RecordWriterTest, FilesOfEarlierVersionsStillLoad) {
    // Earlier versions declared euc-kr and wrote the bytes of a Korean system's ANSI code page.
    TempFolder folder;
    const std::string file = folder.Write("Vantrel.xml", "<?xml version=\"1.0\" encoding=\"euc-kr\"?>\r\n"
                                                         "<ShortCutList>\r\r\n<ShortCut Path=\"C:\\x\" "
                                                         "Name=\"\xC7\xD1\xB1\xDB\" Parameter=\"\" "
                                                         "HotKey=\"0|0\"/>\r\r\n</ShortCutList>\r\r\n");
    const auto records = ReadCatalogue(file);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, Text::AnsiCodePage() == 949 ? "\xC7\xD1\xB1\xDB" : "??");
    EXPECT_EQ(records[0].path, "C:\\x");
}

} // namespace
