/*
 * Tests the parser from a text to its element records and its error report. Table cases give short
 * texts with the exact result and report; other tests look into the records for links, lengths,
 * flags and the way children of unended elements move outward. Further tests call the report
 * writer directly, compare tags read at different places in a text and step a NodeScanner through
 * one node after another. The last group builds deep stacks of open elements to check that end
 * tags still find the right partner there.
 */
#include "NodeScanner.h"
#include "xml/XmlDoc.h"

#include "PrintCase.h"
#include "TagPlacement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One text with the expected return value of SetText and the exact report; a case can fail with an
// empty report, as the empty text does.
struct ParseCase {
    const char* text;
    bool caseBlind;
    bool succeeds;
    const char* report;
};

void PrintTo(const ParseCase& c, std::ostream* out) {
    PrintEscaped(c.text, out);
    *out << (c.caseBlind ? " case-blind" : "");
}

class ParseCases : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseCases, GiveTheResultAndTheReport) {
    const ParseCase& c = GetParam();
    XmlDoc doc;
    if (c.caseBlind) {
        doc.SetFlags(DocFlags::CaseBlind);
    }
    EXPECT_EQ(doc.SetText(c.text), c.succeeds);
    EXPECT_EQ(doc.ParseSucceeded(), c.succeeds);
    EXPECT_EQ(doc.Report(), c.report);
    // Every entry about markup marks the document ill-formed, except one about a declaration's inside.
    const std::string report(c.report);
    // Derives the expected flag from the report's entry names. A missing root or a second root
    // makes the parse fail without such an entry, so the document is not marked ill-formed. A
    // doctype_tag_syntax entry contains both substrings and has to be excluded by name; its case
    // even succeeds.
    const bool illFormed =
        (report.find("_tag") != std::string::npos || report.find("_syntax") != std::string::npos) &&
        report.find("doctype_tag_syntax") == std::string::npos;
    EXPECT_EQ(doc.Record(0).Has(ElementFlags::IllFormed), illFormed);
    // A parse leaves the cursor before the first element, whether it succeeded or not.
    EXPECT_EQ(doc.ParentIndex(), 0);
    EXPECT_EQ(doc.CurrentIndex(), 0);
    EXPECT_EQ(doc.ChildIndex(), 0);
    EXPECT_EQ(doc.CurrentNodeKind(), NodeKind::None);
}

// In an unended_start_tag entry, offset2 is one past the start of the end tag that closed an outer
// element, or the text length if none did: in the case with b inside a, the end tag of a starts at
// 6 and offset2 is 7. A quote protects a closing bracket when it opens an attribute value. Without
// an equals sign before it the tag ends at the bracket, which leaves a unended. An unquoted value
// swallows a slash directly behind it, so b=x/ does not close the element, while a blank before
// the slash does.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseCases,
    testing::Values(
        ParseCase{"", false, false, ""}, ParseCase{" \r\n\t", false, false, "<no_root_element/>"},
        ParseCase{"<!-- only -->", false, false, "<no_root_element/>"},
        ParseCase{"<a><b></a>", false, false,
                  "<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"7\"/>"},
        ParseCase{"<a></b></a>", false, false, "<lone_end_tag tagname=\"b\" offset=\"3\"/>"},
        ParseCase{"</b><a/>", false, false, "<lone_end_tag tagname=\"b\" offset=\"0\"/>"},
        ParseCase{"<a/><b/>", false, false, "<root_has_sibling/>"},
        ParseCase{"text<a/>more", false, true, ""}, ParseCase{"<a x='>'/>", false, true, ""},
        ParseCase{"<a \">\"/>", false, false,
                  "<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"8\"/>"},
        ParseCase{"<a b=x/>", false, false, "<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"8\"/>"},
        ParseCase{"<a b=\"x\"/>", false, true, ""}, ParseCase{"<a b= />", false, true, ""},
        ParseCase{"<a b=x\"/>", false, true, ""}, ParseCase{"<br/>", false, true, ""},
        ParseCase{"<a><!-- </a> --></a>", false, true, ""},
        ParseCase{"<a><![CDATA[<b>]]></a>", false, true, ""},
        ParseCase{"<a><![CDATA[x]>]]></a>", false, true, ""},
        ParseCase{
            "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"<>\"><!-- > --><!ATTLIST a b CDATA '>'>]><a/>",
            false, true, ""},
        ParseCase{"<!DOCTYPE a [<!x>]><a/>", false, true, "<doctype_tag_syntax offset=\"13\"/>"},
        ParseCase{"<1a/>", false, false, "<first_tag_syntax offset=\"0\"/><no_root_element/>"},
        ParseCase{"<a>< b</a>", false, false, "<first_tag_syntax offset=\"3\"/>"},
        ParseCase{"<a><!x></a>", false, false, "<exclamation_tag_syntax offset=\"3\"/>"},
        ParseCase{"<a><!-x></a>", false, false, "<comment_tag_syntax offset=\"3\"/>"},
        ParseCase{"<a><![x></a>", false, false, "<cdata_section_syntax offset=\"3\"/>"},
        ParseCase{"<a", false, false,
                  "<unterminated_tag_syntax type=\"start_tag\" offset=\"0\"/><no_root_element/>"},
        ParseCase{"<a/><b c=\"x", false, false, "<unterminated_tag_syntax type=\"start_tag\" offset=\"4\"/>"},
        ParseCase{"<a/></a", false, false, "<unterminated_tag_syntax type=\"end_tag\" offset=\"4\"/>"},
        ParseCase{"<a/><!--", false, false, "<unterminated_tag_syntax type=\"comment\" offset=\"4\"/>"},
        ParseCase{"<a/><!-- -- >", false, false, "<unterminated_tag_syntax type=\"comment\" offset=\"4\"/>"},
        ParseCase{"<a/><![CDATA[", false, false,
                  "<unterminated_tag_syntax type=\"cdata_section\" offset=\"4\"/>"},
        ParseCase{"<a/><?pi", false, false,
                  "<unterminated_tag_syntax type=\"processing_instruction\" offset=\"4\"/>"},
        ParseCase{"<a/><!DOCTYPE", false, false,
                  "<unterminated_tag_syntax type=\"document_type\" offset=\"4\"/>"},
        ParseCase{"<a/><", false, false, "<unterminated_tag_syntax type=\"tag\" offset=\"4\"/>"},
        ParseCase{"<a/><!", false, false, "<unterminated_tag_syntax type=\"tag\" offset=\"4\"/>"},
        ParseCase{"<a/><1", false, false,
                  "<first_tag_syntax offset=\"4\"/><unterminated_tag_syntax type=\"tag\" offset=\"4\"/>"},
        ParseCase{"<A></a>", true, true, ""},
        ParseCase{"<A></a>", false, false,
                  "<lone_end_tag tagname=\"a\" offset=\"3\"/>"
                  "<unended_start_tag tagname=\"A\" offset=\"0\" offset2=\"7\"/>"},
        ParseCase{"<a=b></a>", false, true, ""}, ParseCase{"<a></a >", false, true, ""},
        ParseCase{"<x&amp;/><y/>", false, false, "<root_has_sibling/>"},
        ParseCase{"<a></a&b>", false, false,
                  "<lone_end_tag tagname=\"a&amp;b\" offset=\"3\"/>"
                  "<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"9\"/>"}));

TEST(Parse, UnendedElementsGiveTheirChildrenToTheLevelAround) {
    XmlDoc doc;
    // r holds a, which holds b holding c and d; </r> closes r over the unended a and b.
    EXPECT_FALSE(doc.SetText("<r><a><b><c/><d/></r>"));
    // Entries come from the innermost unended element outward. Both name 18, as the end tag that
    // closes r starts at 17.
    EXPECT_EQ(doc.Report(), "<unended_start_tag tagname=\"b\" offset=\"6\" offset2=\"18\"/>"
                            "<unended_start_tag tagname=\"a\" offset=\"3\" offset2=\"18\"/>");
    ASSERT_EQ(doc.NextFree(), 6);
    const ElementRecord& r = doc.Record(1);
    // The root spans the whole text: three start tags of 3 bytes, two empty elements and one end
    // tag of 4 bytes each make 21.
    EXPECT_EQ(r.length, 21u);
    EXPECT_EQ(r.EndTagLength(), 4u);
    EXPECT_EQ(r.firstChild, 2);
    // In document order: a, b, c, d, all children of r.
    ElementIndex expected[] = {2, 3, 4, 5};
    ElementIndex at = r.firstChild;
    for (const ElementIndex index : expected) {
        ASSERT_EQ(at, index);
        EXPECT_EQ(doc.Record(at).parent, 1);
        // Moving children to another parent must leave one FirstChild flag in the merged list, on
        // a. The same flag on c, once the first child of b, has to go.
        EXPECT_EQ(doc.Record(at).Has(ElementFlags::FirstChild), at == 2);
        at = doc.Record(at).next;
    }
    EXPECT_EQ(at, 0);
    // The first child's prev holds the last sibling, so the end of the list can be reached without
    // walking it.
    EXPECT_EQ(doc.Record(2).prev, 5);
    EXPECT_EQ(doc.Record(5).prev, 4);
    // An unended element shrinks to its start tag: no children, no end tag, and a length that
    // covers nothing more.
    for (const ElementIndex unended : {2, 3}) {
        EXPECT_TRUE(doc.Record(unended).Has(ElementFlags::NoEndTag));
        EXPECT_EQ(doc.Record(unended).firstChild, 0);
        EXPECT_EQ(doc.Record(unended).length, doc.Record(unended).StartTagLength());
        EXPECT_EQ(doc.Record(unended).EndTagLength(), 0u);
    }
}

TEST(Parse, ErrorsAreHeldByTheOpenElementAndMoveOutWithUnendedOnes) {
    XmlDoc doc;
    // The stray end tag is met while b is open, but b and a both turn out to be unended, so the
    // flag passes from them to r, which is properly closed.
    EXPECT_FALSE(doc.SetText("<r><a><b></x></r>"));
    EXPECT_FALSE(doc.Record(3).Has(ElementFlags::HoldsError));
    EXPECT_FALSE(doc.Record(2).Has(ElementFlags::HoldsError));
    EXPECT_TRUE(doc.Record(1).Has(ElementFlags::HoldsError));
    // Here r is the open element and gets its own end tag, so it holds the error directly.
    EXPECT_FALSE(doc.SetText("<r><1></r>"));
    EXPECT_TRUE(doc.Record(1).Has(ElementFlags::HoldsError));
    // The root is already closed when the stray end tag comes, which leaves record 0 to hold the
    // error.
    EXPECT_FALSE(doc.SetText("<r/></x>"));
    EXPECT_TRUE(doc.Record(0).Has(ElementFlags::HoldsError));
}

TEST(Parse, RecordsLinkChildrenInOrder) {
    XmlDoc doc;
    // The start tag takes 9 bytes and the line break with its blank 3, so x starts at 12. The
    // elements get indexes in document order: r is 1, then x, y and z are 2, 3 and 4.
    ASSERT_TRUE(doc.SetText("<r a='1'>\r\n <x/>\r\n <y>t</y>\r\n <z></z>\r\n</r>"));
    const ElementRecord& r = doc.Record(1);
    EXPECT_EQ(r.start, 0u);
    EXPECT_EQ(r.length, doc.Text().size());
    EXPECT_EQ(r.StartTagLength(), 9u);
    EXPECT_EQ(r.EndTagLength(), 4u);
    EXPECT_EQ(r.Level(), 0u);
    EXPECT_TRUE(r.Has(ElementFlags::FirstChild));
    // The root is the only child of the document, so it is both first and last and its prev is its
    // own index.
    EXPECT_EQ(r.prev, 1);
    EXPECT_EQ(doc.Record(0).firstChild, 1);
    EXPECT_EQ(doc.Record(0).length, doc.Text().size());
    const ElementRecord& x = doc.Record(2);
    EXPECT_EQ(x.start, 12u);
    EXPECT_EQ(x.length, 4u);
    EXPECT_EQ(x.StartTagLength(), 4u);
    EXPECT_EQ(x.EndTagLength(), 0u);
    EXPECT_EQ(x.Level(), 1u);
    // As the first child, x points to the last one, z; the list ends with a next of 0 at z.
    EXPECT_EQ(x.prev, 4);
    EXPECT_EQ(x.next, 3);
    const ElementRecord& y = doc.Record(3);
    EXPECT_EQ(y.length, 8u);
    EXPECT_EQ(y.StartTagLength(), 3u);
    EXPECT_EQ(y.EndTagLength(), 4u);
    EXPECT_EQ(y.prev, 2);
    EXPECT_FALSE(y.Has(ElementFlags::FirstChild));
    EXPECT_EQ(doc.Record(4).next, 0);
    EXPECT_EQ(doc.NextFree(), 5);
}

TEST(Parse, StoreStartsWithRoomForTheTextAndGrowsByHalf) {
    XmlDoc doc;
    EXPECT_EQ(doc.Elements().Capacity(), 8);
    EXPECT_EQ(doc.Record(0).length, 0u);
    std::string text = "<r>";
    for (int i = 0; i < 100; ++i) {
        text += "<e/>";
    }
    text += "</r>";
    // 407 bytes: room for 14 records at first, then 21, 31, 46, 69, 103.
    ASSERT_TRUE(doc.SetText(text));
    // Record 0, the root and 100 children take 102 records. Each growth step adds half and rounds
    // down, as from 31 to 46 and from 69 to 103, so 103 is the first capacity that holds them.
    EXPECT_EQ(doc.NextFree(), 102);
    EXPECT_EQ(doc.Elements().Capacity(), 103);
    // New text keeps the store; no text gives it back, and the parse makes the first room again.
    ASSERT_TRUE(doc.SetText("<a/>"));
    EXPECT_EQ(doc.Elements().Capacity(), 103);
    // A null text fails like an empty one, and it is what shrinks the store from 103 records to
    // its starting capacity of 8.
    EXPECT_FALSE(doc.SetText(static_cast<const char*>(nullptr)));
    EXPECT_EQ(doc.Elements().Capacity(), 8);
    EXPECT_TRUE(doc.Text().empty());
}

TEST(Parse, StreamModesRefuseSetText) {
    // Each mode gets a document of its own, because once the flag is set no new text could be
    // given. The refusal must leave the text and the earlier parse result untouched.
    for (const std::uint32_t mode : {DocFlags::StreamRead, DocFlags::StreamWrite}) {
        XmlDoc doc;
        ASSERT_TRUE(doc.SetText("<a/>"));
        doc.SetFlags(mode);
        EXPECT_FALSE(doc.SetText("<b/>"));
        EXPECT_EQ(doc.Text(), "<a/>");
        EXPECT_TRUE(doc.ParseSucceeded());
    }
    XmlDoc doc;
    // Read mode keeps reporting the failed parse, while write mode answers true even though the
    // last parse failed.
    EXPECT_FALSE(doc.SetText("<a></b></a>"));
    doc.SetFlags(DocFlags::StreamRead);
    EXPECT_FALSE(doc.ParseSucceeded());
    doc.SetFlags(DocFlags::StreamWrite);
    EXPECT_TRUE(doc.ParseSucceeded());
}

// Parsing again keeps the entries already there, so the same fault is listed twice. SetText, in
// contrast, starts a new report.
TEST(Parse, ParseAppendsToTheReport) {
    XmlDoc doc;
    EXPECT_FALSE(doc.SetText("<a/><b/>"));
    EXPECT_FALSE(doc.Parse());
    EXPECT_EQ(doc.Report(), "<root_has_sibling/><root_has_sibling/>");
}

// Without bits the text becomes tagname and the numbers become offset and offset2. A bit gives the
// text or the first number another attribute name, as Type does for the text and Length for the
// number. A number of -1 is left out, and reserved characters in the text are escaped.
TEST(Report, EntriesTakeTheAttributesTheirBitsName) {
    struct Case {
        const char* text;
        std::uint32_t bits;
        std::int64_t number;
        std::int64_t number2;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, 0, -1, -1, "<e/>"},
        {"x", 0, 5, 6, "<e tagname=\"x\" offset=\"5\" offset2=\"6\"/>"},
        {"t", ReportBits::Type, 1, -1, "<e type=\"t\" offset=\"1\"/>"},
        {"", ReportBits::Encoding | ReportBits::Length, 409, -1, "<e encoding=\"\" length=\"409\"/>"},
        {"m", ReportBits::Message | ReportBits::Number, 2, -1, "<e msg=\"m\" n=\"2\"/>"},
        {nullptr, ReportBits::Count, 3, -1, "<e count=\"3\"/>"},
        {"a&<\"'>", 0, -1, -1, "<e tagname=\"a&amp;&lt;&quot;&apos;&gt;\"/>"},
    };
    for (const Case& c : cases) {
        std::string report = "<first/>";
        // Absent and empty text differ: no value writes no attribute, while an empty string writes
        // one with nothing between the quotes. A null pointer therefore becomes nullopt here.
        XmlDoc::AddReportEntry(report, "e", c.text ? std::optional<std::string_view>(c.text) : std::nullopt,
                               c.bits, c.number, c.number2);
        EXPECT_EQ(report, std::string("<first/>") + c.expected) << c.expected;
    }
}

TEST(Report, UpdateChangesTheFirstEntryOfThatName) {
    std::string report = "<read encoding=\"\" length=\"4\"/><read encoding=\"x\" length=\"5\"/>";
    // Both entries are called read, and just the first takes the new encoding. The length given as
    // -1 leaves the old length of 4 in place.
    XmlDoc::AddReportEntry(report, "read", "UTF-8", ReportBits::Encoding | ReportBits::Update, -1, -1);
    EXPECT_EQ(report, "<read encoding=\"UTF-8\" length=\"4\"/><read encoding=\"x\" length=\"5\"/>");
    // An update never adds an entry: with none called bom, the report stays as it was.
    XmlDoc::AddReportEntry(report, "bom", std::nullopt, ReportBits::Update, -1, -1);
    EXPECT_EQ(report, "<read encoding=\"UTF-8\" length=\"4\"/><read encoding=\"x\" length=\"5\"/>");
}

TEST(Report, StopsGrowingAfterItsFirstThousandBytes) {
    std::string report;
    // An entry is still added at 999 bytes or fewer, so this loop stops right after the entry that
    // crosses the limit.
    while (report.size() <= 999) {
        XmlDoc::AddReportEntry(report, "entry", "0123456789", 0, 1, -1);
    }
    const std::string full = report;
    // The entry that crosses the limit was written whole.
    EXPECT_EQ(full.substr(full.size() - 2), "/>");
    XmlDoc::AddReportEntry(report, "entry", "more", 0, 1, -1);
    EXPECT_EQ(report, full);

    // The limit must also hold for entries made by the parser. A lone end tag entry for x is about
    // 40 bytes long, so 200 of them would come to nearly 8000 bytes without it.
    std::string text = "<r>";
    for (int i = 0; i < 200; ++i) {
        text += "</x>";
    }
    text += "</r>";
    XmlDoc doc;
    EXPECT_FALSE(doc.SetText(text));
    EXPECT_GT(doc.Report().size(), 999u);
    // The last entry written may begin at 999 bytes at the latest, and 40 more stay well below
    // 1100.
    EXPECT_LT(doc.Report().size(), 1100u);
}

class PlacedTags : public testing::TestWithParam<PlacedTag> {};

// The checks themselves are in the shared helper; the table below supplies the tags.
TEST_P(PlacedTags, ReadTheSameAnywhereInTheText) {
    ExpectReadTheSameAnywhere(GetParam());
}

// The flag is true where the tag closes itself with a slash; the other cases bring along text that
// contains an end tag for a. The tags vary in the length of names and values, in blanks around the
// equals sign and in closing brackets inside quotes, which must not end the tag. In the last case
// the tag ends at its bracket although an equals sign and a quoted value follow.
INSTANTIATE_TEST_SUITE_P(
    Tags, PlacedTags,
    testing::Values(PlacedTag{"<a b=\"x\" c=\"y\"/>", "", true}, PlacedTag{"<a b='>' c=\"y\"/>", "", true},
                    PlacedTag{"<a b=x />", "", true}, PlacedTag{"<a b=>", "</a>", false},
                    PlacedTag{"<a b = \"x>y\" c= 'z'/>", "", true},
                    PlacedTag{"<a b=\"" + std::string(100, 'v') + "\" c=\"" + std::string(30, 'w') + "\">",
                              "</a >", false},
                    PlacedTag{"<" + std::string(20, 'n') + " b=\"1\"/>", "", true},
                    PlacedTag{"<a k=\"v>\" k=\"v>\" k=\"v>\" k=\"v>\" k=\"v>\" k=\"v>\" k=\"v>\"/>", "",
                              true},
                    // Bytes a code page with lead bytes would pair are single characters here.
                    PlacedTag{"<a b=\"" + std::string(66, 'v') + "\x81\"\" c=\"y\"/>", "", true},
                    PlacedTag{"<a b=\"" + std::string(66, 'v') + "\" c=\x81>", "\"/></a>", false},
                    PlacedTag{"<a \x81>", "=\"x\"/></a>", false}));

// The nodes cover the text without a gap or overlap: each start is the previous start plus the
// previous length, up to 60, the size of the text. Blanks between markup are a kind of their own,
// apart from text.
TEST(NodeScanner, ReadsEveryKindOfNode) {
    const std::string text = "<?xml?> <a b='1'>t<![CDATA[c]]><!--x--><!DOCTYPE d></a><e/><";
    NodeScanner scanner(text);
    const struct {
        ScanKind kind;
        std::size_t start;
        std::size_t length;
        const char* name;
    } expected[] = {
        {ScanKind::ProcessingInstruction, 0, 7, ""},
        {ScanKind::Whitespace, 7, 1, ""},
        {ScanKind::Element, 8, 9, "a"},
        {ScanKind::Text, 17, 1, ""},
        {ScanKind::CData, 18, 13, ""},
        {ScanKind::Comment, 31, 8, ""},
        {ScanKind::DocumentType, 39, 12, ""},
        {ScanKind::EndTag, 51, 4, "a"},
        {ScanKind::Element, 55, 4, "e"},
        {ScanKind::BadNode, 59, 1, ""},
        {ScanKind::EndOfText, 60, 0, ""},
    };
    // Start, Length and Name describe the node that the last Next call returned, so Next has to
    // come first in each round. The name is empty for nodes that are not tags.
    for (const auto& node : expected) {
        EXPECT_EQ(scanner.Next(), node.kind);
        EXPECT_EQ(scanner.Start(), node.start);
        EXPECT_EQ(scanner.Length(), node.length);
        EXPECT_EQ(scanner.Name(), node.name);
    }
    // The lone opening bracket at 59 came back as a bad node, yet the scanner's own report stays
    // empty.
    EXPECT_EQ(scanner.Report(), "");
}

} // namespace

namespace {

// Deep stacks with many end tags that close nothing: past a budget of comparisons the stack is
// searched by name, and must still find what the comparisons from the innermost entry outward find.
struct DeepCase {
    // Number of elements nested inside the root. It has to be even, since the closing loop counts
    // down in steps of two from depth - 1 and names i - 1; an odd depth would end with a number of
    // -1.
    int depth;
    bool caseBlind;
    const char* openName;  // of the inner elements, numbered
    const char* closeName; // of their end tags, numbered
};

// Prints the names as they are, as they hold plain letters only.
void PrintTo(const DeepCase& c, std::ostream* out) {
    *out << c.depth << " " << c.openName << " " << c.closeName << (c.caseBlind ? " case-blind" : "");
}

class DeepStacks : public testing::TestWithParam<DeepCase> {};

// Works by building a text whose correct result is known from the numbers alone, then checking
// each record against it. The inner element i is record i + 2, behind the document and the root.
TEST_P(DeepStacks, CloseWhatTheComparisonFromTheInsideOutCloses) {
    const DeepCase& c = GetParam();
    const int Depth = c.depth;
    std::string text = "<r>";
    for (int i = 0; i < Depth; ++i) {
        // Even elements get =x directly after the name. The name ends at the equals sign, so the
        // search must find e4 although the text goes on behind it.
        text += std::string("<") + c.openName + std::to_string(i) + (i % 2 == 0 ? "=x" : "") + ">";
    }
    // As many stray end tags as there are open elements: at depth 100 that is about 10,000
    // comparisons if each tag is held against the whole stack, at 3000 about nine million.
    for (int i = 0; i < Depth; ++i) {
        text += "</nothing>";
    }
    // Every second element is closed; those between are closed by the next end tag out.
    for (int i = Depth - 1; i >= 0; i -= 2) {
        // With depth 100 the end tags name 98, 96 and so on down to 0. Each finds an odd element
        // innermost and has to pass over it to reach its partner.
        text += std::string("</") + c.closeName + std::to_string(i - 1) + ">";
    }
    // Closes the lowercase root just when case is ignored; otherwise it is one more stray end tag
    // and the root stays unended.
    text += "</R>";
    XmlDoc doc;
    doc.SetFlags(c.caseBlind ? DocFlags::CaseBlind : 0);
    EXPECT_FALSE(doc.SetText(text));
    ASSERT_EQ(doc.NextFree(), Depth + 2);
    // The first of the end tags that close nothing is the first entry.
    EXPECT_EQ(doc.Report().rfind("<lone_end_tag tagname=\"nothing\"", 0), 0u);
    const ElementRecord& root = doc.Record(1);
    // The length 4 shows that the root was closed, 0 that it was not. The inner elements have to
    // come out the same in both cases.
    EXPECT_EQ(root.EndTagLength(), c.caseBlind ? 4u : 0u);
    for (int i = 0; i < Depth; ++i) {
        const ElementRecord& inner = doc.Record(i + 2);
        // Odd ones are unended by the end tag of the even one around them.
        EXPECT_EQ(inner.Has(ElementFlags::NoEndTag), i % 2 == 1) << i;
        if (i % 2 == 0) {
            // An end tag is 3 bytes longer than its name: element 98 closed as e98 has 1 + 2 + 3 =
            // 6 bytes.
            EXPECT_EQ(inner.EndTagLength(), std::string(c.closeName).size() + std::to_string(i).size() + 3)
                << i;
        }
    }
}

// The same names run at both depths so that short and long searches must agree. The last case
// swaps the case of each letter, so folding has to work in both directions.
INSTANTIATE_TEST_SUITE_P(Names, DeepStacks,
                         testing::Values(DeepCase{100, false, "e", "e"}, DeepCase{3000, false, "e", "e"},
                                         DeepCase{100, true, "e", "E"}, DeepCase{3000, true, "e", "E"},
                                         DeepCase{3000, true, "Item", "iTEM"}));

} // namespace
