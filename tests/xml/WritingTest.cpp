/*
 * Checks that edits to an XmlDoc change just the intended piece of its text and keep its element
 * index in step. A test gives the document a text or starts empty, moves to a position with
 * FindSibling and Enter, calls AppendElement or WriteAttribute, and compares the whole text, so a
 * misplaced byte shows at once. IndexMatchesReparse then compares the index as edited with what a
 * parse of the new text gives. Refusals are tested by a false result and an unchanged text. The
 * larger tables of cases run as parameterized tests, with PrintTo describing a failing case.
 */
#include "IndexCheck.h"
#include "xml/XmlDoc.h"

#include "PrintCase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each append depends on the position left by the one before: the new element becomes current,
// Enter makes it the parent, and the next append goes inside it.
TEST(AppendElement, BuildsADocumentLineByLine) {
    XmlDoc doc;
    ASSERT_TRUE(doc.AppendElement("Root", nullptr, 0));
    EXPECT_EQ(doc.Text(), "<Root/>\r\n");
    EXPECT_EQ(doc.CurrentIndex(), 1);
    EXPECT_EQ(doc.CurrentNodeKind(), NodeKind::Element);
    EXPECT_TRUE(IndexMatchesReparse(doc));

    ASSERT_TRUE(doc.Enter());
    ASSERT_TRUE(doc.AppendElement("Item", nullptr, 0));
    EXPECT_EQ(doc.Text(), "<Root>\r\n<Item/>\r\n</Root>\r\n");
    // Turning the empty <Root/> into a parent gives "<Root>" (6 bytes) and a line break (2), so
    // the child starts at offset 8. The end tag "</Root>" has 7 bytes.
    EXPECT_EQ(doc.Record(2).start, 8u);
    EXPECT_EQ(doc.Record(1).StartTagLength(), 6u);
    EXPECT_EQ(doc.Record(1).EndTagLength(), 7u);
    EXPECT_EQ(doc.ParentIndex(), 1);
    EXPECT_EQ(doc.CurrentIndex(), 2);
    EXPECT_TRUE(IndexMatchesReparse(doc));

    // With a current element and no flags, the new one goes after it as a sibling, so the index
    // grows to 3 while the parent stays the same.
    ASSERT_TRUE(doc.AppendElement("Item", nullptr, 0));
    EXPECT_EQ(doc.Text(), "<Root>\r\n<Item/>\r\n<Item/>\r\n</Root>\r\n");
    EXPECT_EQ(doc.CurrentIndex(), 3);
    EXPECT_TRUE(IndexMatchesReparse(doc));
    EXPECT_TRUE(doc.ParseSucceeded());
}

TEST(AppendElement, WithoutLineBreaksGivesTheReportsForm) {
    XmlDoc doc;
    ASSERT_TRUE(doc.AppendElement("a", nullptr, AddFlags::NoLineBreak));
    // Without an Enter in between, the second element lands beside the first at the top level. XML
    // allows a document one root, but the append is still accepted.
    ASSERT_TRUE(doc.AppendElement("b", nullptr, AddFlags::NoLineBreak));
    EXPECT_EQ(doc.Text(), "<a/><b/>");
    EXPECT_TRUE(IndexMatchesReparse(doc));
}

// One append: the text to start from, the steps to the position, the arguments of the call and the
// whole text expected afterwards.
struct AppendCase {
    const char* text;
    const char* walk; // names of FindSibling steps, "+" for Enter
    const char* name;
    // Null makes an element without content; a string becomes its text between a start and an end
    // tag.
    const char* value;
    std::uint32_t flags;
    const char* expected;
};

// GoogleTest finds this overload through the namespace of AppendCase, so it must stay beside the
// type. A null value prints like an empty one.
void PrintTo(const AppendCase& c, std::ostream* out) {
    PrintEscaped(c.text, out);
    *out << " " << c.walk << " " << c.flags << " ";
    PrintEscaped(c.value != nullptr ? c.value : "", out);
}

class AppendCases : public testing::TestWithParam<AppendCase> {};

TEST_P(AppendCases, SpliceTheTextAndKeepTheIndex) {
    const AppendCase& c = GetParam();
    XmlDoc doc;
    // The result is not asserted; the table also holds malformed text such as "<r><p></r>", where
    // p has no end tag.
    doc.SetText(c.text);
    // Each letter is a complete element name, so "r+p+" finds r, enters it, finds p and enters
    // that. Names longer than one letter cannot be written in a walk.
    for (const char* step = c.walk; *step != '\0'; ++step) {
        if (*step == '+') {
            ASSERT_TRUE(doc.Enter());
        } else {
            ASSERT_TRUE(doc.FindSibling(std::string(1, *step).c_str()));
        }
    }
    ASSERT_TRUE(doc.AppendElement(c.name, c.value, c.flags));
    EXPECT_EQ(doc.Text(), c.expected);
    EXPECT_TRUE(IndexMatchesReparse(doc));
    // With AsChild the cursor stays on the parent and the new element is its current child, so
    // ChildIndex is not 0. Otherwise the new element is itself the current one.
    EXPECT_EQ(doc.ElementName(doc.ChildIndex() != 0 ? doc.ChildIndex() : doc.CurrentIndex()), c.name);
}

// White space between siblings is passed over, so after <a/> the new element lands right before
// <b/> and takes over its indentation; other text is not, and the element goes directly behind
// <a/>. The last case checks records behind the edit: p grows from 4 to 11 bytes, so q must move
// from offset 7 to 14.
INSTANTIATE_TEST_SUITE_P(
    Forms, AppendCases,
    testing::Values(
        AppendCase{"<p/>\r\n", "p+", "n", nullptr, 0, "<p>\r\n<n/>\r\n</p>\r\n"},
        AppendCase{"<p />", "p+", "n", nullptr, 0, "<p >\r\n<n/>\r\n</p>"},
        AppendCase{"<p/>", "p+", "n", nullptr, AddFlags::NoLineBreak, "<p><n/></p>"},
        // The end tag repeats the name as a parse matches it, which runs further than the name a
        // search compares.
        AppendCase{"<p\"q/>", "p+", "n", nullptr, AddFlags::NoLineBreak, "<p\"q><n/></p\"q>"},
        // Every slash before the ">" gives way: one left would make the parent empty again.
        AppendCase{"<p//>", "p+", "n", nullptr, AddFlags::NoLineBreak, "<p><n/></p>"},
        AppendCase{"<r><p></r>", "r+p+", "n", nullptr, 0, "<r><p>\r\n<n/>\r\n</p></r>"},
        AppendCase{"<p></p>", "p+", "n", nullptr, 0, "<p>\r\n<n/>\r\n</p>"},
        AppendCase{"<p></p>", "p+", "n", nullptr, AddFlags::NoLineBreak, "<p><n/></p>"},
        AppendCase{"<p>t</p>", "p+", "n", nullptr, 0, "<p>t<n/>\r\n</p>"},
        AppendCase{"<p>\r\n  <a/>\r\n  <b/>\r\n</p>", "p+a", "n", nullptr, 0,
                   "<p>\r\n  <a/>\r\n  <n/>\r\n<b/>\r\n</p>"},
        AppendCase{"<p><a/> text <b/></p>", "p+a", "n", nullptr, 0, "<p><a/><n/>\r\n text <b/></p>"},
        AppendCase{"<p><a/><b/></p>", "p+b", "n", nullptr, AddFlags::InsertBefore, "<p><a/><n/>\r\n<b/></p>"},
        AppendCase{"<p><a/><b/></p>", "p+a", "n", nullptr, AddFlags::InsertBefore, "<p><n/>\r\n<a/><b/></p>"},
        AppendCase{"<p><a/></p>", "p", "n", nullptr, AddFlags::AsChild, "<p><a/><n/>\r\n</p>"},
        AppendCase{"<p/>", "p", "n", nullptr, AddFlags::AsChild | AddFlags::NoLineBreak, "<p><n/></p>"},
        AppendCase{"<p/>", "p+", "n", nullptr, AddFlags::SpaceBeforeSlash, "<p>\r\n<n />\r\n</p>"},
        AppendCase{"<p/>", "p+", "n", nullptr, AddFlags::StartTagOnly | AddFlags::NoLineBreak, "<p><n></p>"},
        AppendCase{"<p/>", "p+", "n", "a<&>\"'", AddFlags::NoLineBreak, "<p><n>a&lt;&amp;&gt;\"'</n></p>"},
        AppendCase{"<p/>", "p+", "n", "&amp;&#1;&x", AddFlags::NoLineBreak | AddFlags::KeepReferences,
                   "<p><n>&amp;&#1;&amp;x</n></p>"},
        AppendCase{"<p/>", "p+", "n", "a]]>b", AddFlags::NoLineBreak | AddFlags::AsCData,
                   "<p><n><![CDATA[a]]]]><![CDATA[>b]]></n></p>"},
        AppendCase{"<r><p/><q a='1'><x/></q></r>", "r+p+", "n", nullptr, AddFlags::NoLineBreak,
                   "<r><p><n/></p><q a='1'><x/></q></r>"}));

// The refusals cover a child without a current element, a null name, a value for an element that
// gets no end tag, and a document set to stream reading. The one append that succeeds accounts for
// all the text at the end.
TEST(AppendElement, RefusesWhatItCannotDo) {
    XmlDoc doc;
    EXPECT_FALSE(doc.AppendElement("a", nullptr, AddFlags::AsChild));
    EXPECT_FALSE(doc.AppendElement(nullptr, nullptr, 0));
    ASSERT_TRUE(doc.AppendElement("a", nullptr, 0));
    EXPECT_FALSE(doc.AppendElement("b", "v", AddFlags::StartTagOnly));
    doc.SetFlags(DocFlags::StreamRead);
    EXPECT_FALSE(doc.AppendElement("b", nullptr, 0));
    EXPECT_EQ(doc.Text(), "<a/>\r\n");
}

TEST(WriteAttribute, AddsAtTheEndOfTheStartTagAndReplacesValues) {
    XmlDoc doc;
    ASSERT_TRUE(doc.AppendElement("Item", nullptr, AddFlags::NoLineBreak));
    // Writing attributes adds no element, so this index stays good through all the calls below.
    const ElementIndex item = doc.CurrentIndex();
    ASSERT_TRUE(doc.WriteAttribute(item, "a", "x", 0));
    ASSERT_TRUE(doc.WriteAttribute(item, "b", "y", 0));
    EXPECT_EQ(doc.Text(), "<Item a=\"x\" b=\"y\"/>");
    ASSERT_TRUE(doc.WriteAttribute(item, "a", "z", 0));
    EXPECT_EQ(doc.Text(), "<Item a=\"z\" b=\"y\"/>");
    EXPECT_TRUE(IndexMatchesReparse(doc));
    // In the text the five characters grow to 25 bytes of references; reading the attribute must
    // turn them back into five.
    ASSERT_TRUE(doc.WriteAttribute(item, "q", "\"'&<>", 0));
    EXPECT_EQ(doc.Text(), "<Item a=\"z\" b=\"y\" q=\"&quot;&apos;&amp;&lt;&gt;\"/>");
    EXPECT_EQ(doc.ReadAttribute(item, "q"), "\"'&<>");
    EXPECT_TRUE(IndexMatchesReparse(doc));
}

// The slash of an empty-element tag is no part of an unquoted value before it: written attributes go
// in front of it, and so does a new value.
TEST(WriteAttribute, KeepsTheSlashOfAnEmptyElementTag) {
    XmlDoc doc;
    ASSERT_TRUE(doc.SetText("<a b=x\"/>"));
    ASSERT_TRUE(doc.FindSibling("a"));
    // An unquoted value runs up to the slash, so the quote belongs to it and the value is two
    // characters long.
    EXPECT_EQ(doc.ReadAttribute(1, "b"), "x\"");
    ASSERT_TRUE(doc.WriteAttribute(1, "c", "v", 0));
    EXPECT_EQ(doc.Text(), "<a b=x\" c=\"v\"/>");
    EXPECT_TRUE(IndexMatchesReparse(doc));
    ASSERT_TRUE(doc.WriteAttribute(1, "b", "w", 0));
    EXPECT_EQ(doc.Text(), "<a b=\"w\" c=\"v\"/>");
    EXPECT_TRUE(IndexMatchesReparse(doc));
}

// Where an attribute written would not read back as one, or would change what a parse makes of the
// tag, it is refused and the text stays as it was.
TEST(WriteAttribute, RefusesWhereItWouldNotReadBack) {
    struct Case {
        const char* text;
        const char* name;
    };
    // In "<a b= ></a>" nothing follows the equals sign, so an attribute added there could be taken
    // for the value of b.
    for (const auto& [text, name] : {
             Case{"<a=b/>", "c"},
             Case{"<a?b/>", "c"},
             Case{"<a\"b/>", "c"},
             Case{"<a 'b/>", "c"},
             Case{"<a b= ></a>", "c"},
             Case{"<a b=\"x\" \"y\"/>", "c"},
             // After a quoted token where no value is, a parse pairs the quotes otherwise than the
             // attribute reading: here its value runs from the quote after "=" to the one after ">",
             // and the quotes of a new value for b would end the tag at that ">".
             Case{"<a \"=\" b>\"/>", "b"},
             Case{"<a \"=\" b=x>\"/>", "b"},
         }) {
        XmlDoc doc;
        ASSERT_TRUE(doc.SetText(text)) << text;
        // A null name matches an element of any name, which spares these cases from spelling out
        // names such as "a=b".
        ASSERT_TRUE(doc.FindSibling(nullptr)) << text;
        EXPECT_FALSE(doc.WriteAttribute(1, name, "v", 0)) << text;
        EXPECT_EQ(doc.Text(), text);
    }
}

TEST(WriteAttribute, FourFieldsOfAShortcut) {
    XmlDoc doc;
    ASSERT_TRUE(doc.AppendElement("ShortCutList", nullptr, 0));
    ASSERT_TRUE(doc.Enter());
    ASSERT_TRUE(doc.AppendElement("ShortCut", nullptr, 0));
    const ElementIndex shortcut = doc.CurrentIndex();
    // Attributes are added in the order of the calls. The bar in the HotKey value needs no
    // escaping and must come out as it is.
    for (const char* field : {"Path", "Name", "Parameter", "HotKey"}) {
        ASSERT_TRUE(doc.WriteAttribute(shortcut, field, field[0] == 'H' ? "6|116" : "v", 0));
    }
    EXPECT_EQ(doc.Text(),
              "<ShortCutList>\r\n<ShortCut Path=\"v\" Name=\"v\" Parameter=\"v\" HotKey=\"6|116\"/>\r\n"
              "</ShortCutList>\r\n");
    EXPECT_TRUE(IndexMatchesReparse(doc));
}

struct RewriteCase {
    const char* text;
    const char* name;
    const char* expected;
};

void PrintTo(const RewriteCase& c, std::ostream* out) {
    PrintEscaped(c.text, out);
    *out << " ";
    PrintEscaped(c.name, out);
}

class RewriteCases : public testing::TestWithParam<RewriteCase> {};

// The cases put children behind the tag, so a value of another length must move their records: in
// "<x a=long><y/></x>" the tag shrinks from 10 to 9 bytes and y moves back by one.
TEST_P(RewriteCases, ChangeOnlyTheStartTag) {
    const RewriteCase& c = GetParam();
    XmlDoc doc;
    doc.SetText(c.text);
    ASSERT_TRUE(doc.FindSibling(nullptr));
    ASSERT_TRUE(doc.WriteAttribute(doc.CurrentIndex(), c.name, "v", 0));
    EXPECT_EQ(doc.Text(), c.expected);
    EXPECT_EQ(doc.ReadAttribute(doc.CurrentIndex(), c.name), "v");
    EXPECT_TRUE(IndexMatchesReparse(doc));
}

// Blanks around the equals sign and before the ">" survive, and a new attribute goes in front of
// the trailing blank. A replaced value comes out in double quotes, whatever form it had.
INSTANTIATE_TEST_SUITE_P(
    Tags, RewriteCases,
    testing::Values(RewriteCase{"<x a='1'><y/><z b='2'/></x>", "a", "<x a=\"v\"><y/><z b='2'/></x>"},
                    RewriteCase{"<x a=long><y/></x>", "a", "<x a=\"v\"><y/></x>"},
                    RewriteCase{"<x  a = '' ><y/></x>", "a", "<x  a = \"v\" ><y/></x>"},
                    RewriteCase{"<x a='1' ><y/></x>", "b", "<x a='1' b=\"v\" ><y/></x>"},
                    RewriteCase{"<x/>", "b", "<x b=\"v\"/>"}, RewriteCase{"<x />", "b", "<x b=\"v\" />"},
                    // An attribute written without a value gets one and keeps its name.
                    RewriteCase{"<x sel><y/></x>", "sel", "<x sel=\"v\"><y/></x>"},
                    RewriteCase{"<x sel b='2'/>", "sel", "<x sel=\"v\" b='2'/>"},
                    // Before a quoted token where no value is, both readings still agree.
                    RewriteCase{"<x sel \"=\" b>\"/>", "sel", "<x sel=\"v\" \"=\" b>\"/>"}));

TEST(WriteAttribute, RefusesWithoutAnElement) {
    XmlDoc doc;
    ASSERT_TRUE(doc.SetText("<x/>"));
    // Right after SetText no element is current, and index 1 is refused; once FindSibling has
    // found the element, the other tests write to that same index.
    EXPECT_FALSE(doc.WriteAttribute(1, "a", "v", 0));
    ASSERT_TRUE(doc.FindSibling("x"));
    // Index 0 stands for no element, and 2 lies past the single element of this text.
    EXPECT_FALSE(doc.WriteAttribute(0, "a", "v", 0));
    EXPECT_FALSE(doc.WriteAttribute(2, "a", "v", 0));
    EXPECT_FALSE(doc.WriteAttribute(1, nullptr, "v", 0));
    doc.SetFlags(DocFlags::StreamRead);
    EXPECT_FALSE(doc.WriteAttribute(1, "a", "v", 0));
    EXPECT_EQ(doc.Text(), "<x/>");
}

// The second argument selects the rules for attribute values, which also replace quotes, line
// breaks and tabs. The third keeps what already looks like a reference.
TEST(Escaping, ReplacesTheTableOfTheMode) {
    EXPECT_EQ(XmlDoc::EscapeForMarkup("a&b<c>d\"e'f", true, false), "a&amp;b&lt;c&gt;d&quot;e&apos;f");
    EXPECT_EQ(XmlDoc::EscapeForMarkup("a&b<c>d\"e'f", false, false), "a&amp;b&lt;c&gt;d\"e'f");
    // A reference is kept when a name or a "#" number runs from the ampersand to a semicolon, and
    // bytes from 0x80 count as part of a name. An empty name, a leading digit, a blank inside or a
    // missing semicolon gets the ampersand escaped.
    EXPECT_EQ(XmlDoc::EscapeForMarkup("&lt;&#65;&x-y.z;&\xC7\xD1;&;&1;&a b;&a", true, true),
              "&lt;&#65;&x-y.z;&\xC7\xD1;&amp;;&amp;1;&amp;a b;&amp;a");
    // In values, line breaks and tabs too: a reader turns raw ones into blanks.
    EXPECT_EQ(XmlDoc::EscapeForMarkup("a\r\nb\tc\rd\ne", true, false), "a&#13;&#10;b&#9;c&#13;d&#10;e");
    EXPECT_EQ(XmlDoc::EscapeForMarkup("a\r\nb\tc", false, false), "a\r\nb\tc");
    // The terminator is divided between two sections, "]]" closing the first and ">" opening the
    // second, so neither holds "]]>" in its content.
    EXPECT_EQ(XmlDoc::WrapCData("a]]>b"), "<![CDATA[a]]]]><![CDATA[>b]]>");
    EXPECT_EQ(XmlDoc::WrapCData(""), "<![CDATA[]]>");
}

} // namespace
