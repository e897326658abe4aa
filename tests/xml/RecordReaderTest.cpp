/*
 * Tests that read records from XML files through XmlRecordReader. The usual order is Load,
 * SelectPath to enter the parent element, SetRecordName, BindString for the variables, then
 * NextRecord until it returns false. Each NextRecord writes the record's attributes straight into
 * the bound variables, so these have to stay alive and in place while the reader is used.
 * ReadRecords wraps that order for the simple cases; the later tests drive the reader themselves
 * to check levels, refused bindings, odd attribute forms and failed loads.
 */
#include "TempFolder.h"
#include "xml/XmlRecordReader.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Shortcut {
    std::string name;
    std::string path;
};

// Reads the records of the path into a list, with the variables keeping their value between records
// as the caller's would.
std::vector<Shortcut> ReadRecords(const std::string& xml, const char* path = "/ShortCutList",
                                  const Shortcut& start = {"unset", "unset"}) {
    TempFolder folder;
    XmlRecordReader reader;
    // ASSERT macros return without a value and cannot be used in a function that returns a vector,
    // so the steps here use EXPECT and carry on after a failure.
    EXPECT_TRUE(reader.Load(folder.Write("records.xml", xml).c_str())) << reader.Doc().Report();
    EXPECT_TRUE(reader.SelectPath(path));
    EXPECT_TRUE(reader.SetRecordName("ShortCut"));
    // The bindings write into this copy, so the default start value stays untouched.
    Shortcut current = start;
    EXPECT_TRUE(reader.BindString("Name", current.name));
    EXPECT_TRUE(reader.BindString("Path", current.path));
    std::vector<Shortcut> records;
    while (reader.NextRecord()) {
        // The copy fixes the record's values before the next call overwrites the bound strings.
        records.push_back(current);
    }
    return records;
}

// Attributes are matched by name, so their order does not matter; both kinds of quotes are read,
// and "B &amp; C" arrives as "B & C".
TEST(RecordReaderTest, ReadsTheRecordsOfTheCatalogue) {
    const auto records = ReadRecords("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ShortCutList>\r\n"
                                     "<ShortCut Path=\"C:\\a.exe\" Name=\"A\"/>\r\n"
                                     "<ShortCut Name=\"B &amp; C\" Path='C:\\b.txt'/>\r\n"
                                     "</ShortCutList>\r\n");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "A");
    EXPECT_EQ(records[0].path, "C:\\a.exe");
    EXPECT_EQ(records[1].name, "B & C");
    EXPECT_EQ(records[1].path, "C:\\b.txt");
}

// The second record has no Path and keeps "p" from the first. The third has both attributes but
// empty, so it repeats "B" and "p" in full.
TEST(RecordReaderTest, AbsentAndEmptyAttributesKeepTheVariable) {
    const auto records = ReadRecords("<ShortCutList><ShortCut Name=\"A\" Path=\"p\"/>"
                                     "<ShortCut Name=\"B\"/><ShortCut Name=\"\" Path=\"\"/></ShortCutList>");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].path, "p");
    EXPECT_EQ(records[2].name, "B");
    EXPECT_EQ(records[2].path, "p");
}

// Only direct children of the selected element with exactly the record name count: the ShortCut
// nested in A is passed over, and ShortCutX does not match by its beginning.
TEST(RecordReaderTest, ChildrenAndOtherElementsAreNoRecords) {
    const auto records = ReadRecords("<ShortCutList><Other Name=\"x\"/>"
                                     "<ShortCut Name=\"A\"><ShortCut Name=\"child\"/></ShortCut>"
                                     "<ShortCutX Name=\"y\"/><ShortCut Name=\"B\"/></ShortCutList>");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "A");
    EXPECT_EQ(records[1].name, "B");
}

TEST(RecordReaderTest, NoRecordsChangeNothing) {
    EXPECT_TRUE(ReadRecords("<ShortCutList><Other Name=\"x\"/></ShortCutList>").empty());
}

// The root is X, yet the path's first step is found one level below it. The ShortCut beside the
// list is not read, as records are looked for inside the element the path ends at.
TEST(RecordReaderTest, PathStepFoundAsAChildOfAnotherRoot) {
    const auto records = ReadRecords("<X><ShortCut Name=\"outside\"/><ShortCutList>"
                                     "<ShortCut Name=\"A\"/></ShortCutList></X>");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "A");
}

TEST(RecordReaderTest, TwoStepPath) {
    const auto records = ReadRecords("<Data><Lists><ShortCut Name=\"A\"/></Lists></Data>", "/Data/Lists");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "A");
}

// Other is neither the root nor a child of it, so the search one level below the root does not
// help either.
TEST(RecordReaderTest, SelectPathFailsWhenAStepIsMissing) {
    TempFolder folder;
    XmlRecordReader reader;
    ASSERT_TRUE(reader.Load(folder.Write("a.xml", "<Root><A/></Root>").c_str()));
    EXPECT_FALSE(reader.SelectPath("/Other"));
}

TEST(RecordReaderTest, BindingsAndRecordNamesAreKeptOncePerLevel) {
    TempFolder folder;
    XmlRecordReader reader;
    ASSERT_TRUE(reader.Load(folder.Write("a.xml", "<Root><R a=\"1\"/></Root>").c_str()));
    std::string first;
    std::string second;
    // Nothing is entered yet: there is no level to name records or bind at.
    EXPECT_FALSE(reader.SetRecordName("R"));
    EXPECT_FALSE(reader.BindString("a", first));
    EXPECT_FALSE(reader.NextRecord());

    ASSERT_TRUE(reader.SelectPath("/Root"));
    EXPECT_TRUE(reader.SetRecordName("R"));
    // A level takes one record name; even the same name again is refused.
    EXPECT_FALSE(reader.SetRecordName("R"));
    EXPECT_TRUE(reader.BindString("a", first));
    // The name "a" is taken at this level, so second is never bound and stays empty while first
    // receives "1".
    EXPECT_FALSE(reader.BindString("a", second));
    EXPECT_TRUE(reader.NextRecord());
    EXPECT_EQ(first, "1");
    EXPECT_EQ(second, "");
    EXPECT_FALSE(reader.NextRecord());
    // The record was left again when the search ended, so the reader is back at the level of Root.
    EXPECT_EQ(reader.Level(), 1u);
}

// Every bound variable gets what ReadAttribute gives for its name on the same record (or keeps its
// value when that is empty), whatever the order, repetition and form of the attributes.
TEST(RecordReaderTest, EachBindingReadsWhatReadAttributeReads) {
    // Repeated names, missing values, missing quotes or blanks, unknown entities and bare line
    // breaks. No results are listed here, because ReadAttribute on the same text supplies them.
    const char* const tags[] = {
        "<R a=\"1\" b=\"2\" c=\"3\"/>",
        "<R c=\"3\" b=\"2\" a=\"1\"/>",
        "<R b=\"2\" a=\"first\" a=\"second\"/>",
        "<R a b=\"2\"/>",
        "<R x=\"a\" a/>",
        "<R a = '1' b=2 c=\"&amp;&#65;&bogus;&lt;\"/>",
        "<R A=\"up\" a=\"low\"/>",
        "<R \"q\" a=\"1\"/>",
        "<R a=\"1\"b=\"2\"/>",
        "<R a= b=\"2\"/>",
        "<R a=/ b=\"2\"/>",
        "<R a=\"\" b=\"\"/>",
        "<R a=\"x\r\ny\r\r\nz\" b=\"\r\n\" c=\"&#13;&#10;\t\"/>",
        "<R>",
    };
    const char* const names[] = {"a", "b", "c", "A", "a[1]", "x"};
    for (const char* tag : tags) {
        // "<R>" is the one tag that does not close itself, so it alone gets an end tag:
        // "<Root><R></R></Root>".
        const std::string xml =
            std::string("<Root>") + tag + (std::string_view(tag).ends_with("/>") ? "" : "</R>") + "</Root>";
        XmlDoc expected;
        expected.SetText(xml);
        ASSERT_TRUE(expected.FindSibling("Root") && expected.Enter() && expected.FindSibling("R")) << tag;

        TempFolder folder;
        XmlRecordReader reader;
        ASSERT_TRUE(reader.Load(folder.Write("r.xml", xml).c_str()));
        ASSERT_TRUE(reader.SelectPath("/Root"));
        ASSERT_TRUE(reader.SetRecordName("R"));
        // The vector has its full size before anything is bound. Growing it later would move the
        // strings and leave the bindings pointing at the old places.
        std::vector<std::string> values(std::size(names), "unset");
        for (std::size_t i = 0; i < std::size(names); ++i) {
            ASSERT_TRUE(reader.BindString(names[i], values[i]));
        }
        ASSERT_TRUE(reader.NextRecord()) << tag;
        for (std::size_t i = 0; i < std::size(names); ++i) {
            const std::string read = expected.ReadAttribute(expected.CurrentIndex(), names[i]);
            // An empty result means the binding must not have written. For a="" the variable still
            // holds "unset".
            EXPECT_EQ(values[i], read.empty() ? "unset" : read) << tag << " " << names[i];
        }
    }
}

// Two names bound to one variable: it ends with the value of the later name in name order, as
// reading the bindings one after the other in that order leaves it.
TEST(RecordReaderTest, AVariableBoundTwiceKeepsTheValueOfTheLaterName) {
    // Path is bound first and Name second, so binding order would give "n", and so would the
    // attribute order of the first record. "Name" sorts before "Path", so "p" has to win in both.
    for (const char* record : {"<R Path=\"p\" Name=\"n\"/>", "<R Name=\"n\" Path=\"p\"/>"}) {
        TempFolder folder;
        XmlRecordReader reader;
        ASSERT_TRUE(reader.Load(folder.Write("r.xml", std::string("<Root>") + record + "</Root>").c_str()));
        ASSERT_TRUE(reader.SelectPath("/Root"));
        ASSERT_TRUE(reader.SetRecordName("R"));
        std::string value;
        ASSERT_TRUE(reader.BindString("Path", value));
        ASSERT_TRUE(reader.BindString("Name", value));
        ASSERT_TRUE(reader.NextRecord());
        EXPECT_EQ(value, "p") << record;
    }
}

TEST(RecordReaderTest, NoMoreThan255LevelsAreEntered) {
    std::string xml;
    std::string path;
    for (int i = 0; i < 300; ++i) {
        xml += "<e>";
        path += "/e";
    }
    for (int i = 0; i < 300; ++i) {
        xml += "</e>";
    }
    TempFolder folder;
    XmlRecordReader reader;
    ASSERT_TRUE(reader.Load(folder.Write("deep.xml", xml).c_str()));
    // Steps 1 to 255 are entered and step 256 fails. The reader stays where it got to, so a record
    // name can still be set there.
    EXPECT_FALSE(reader.SelectPath(path));
    EXPECT_EQ(reader.Level(), 255u);
    EXPECT_TRUE(reader.SetRecordName("e"));
    EXPECT_FALSE(reader.NextRecord()) << "a record at level 255 cannot be entered";
}

TEST(RecordReaderTest, LoadFailsForMissingAndBrokenFiles) {
    TempFolder folder;
    XmlRecordReader missing;
    // File only gives a path here; nothing has been written to it.
    EXPECT_FALSE(missing.Load(folder.File("missing.xml").c_str()));
    XmlRecordReader broken;
    // The end tag of a arrives while b is still open.
    EXPECT_FALSE(broken.Load(folder.Write("broken.xml", "<a><b></a>").c_str()));
}

} // namespace
