// Runs under the Korean ANSI code page 949, which the test process's locale gives on both builds.
// 0x81 is a lead byte there, and a lead byte with the byte after it is one character, whatever that
// byte is.

#include "CodePage.h"
#include "IndexCheck.h"
#include "xml/XmlDoc.h"

#include "PrintCase.h"
#include "TagPlacement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Korean : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Text::AnsiCodePage(), 949u) << "the test needs code page 949"; }
};

struct DbcsCase {
    const char* text;
    bool succeeds;
    ElementIndex elements;
    const char* name;      // of the root
    const char* attribute; // of the root, or null
    const char* value;
};

void PrintTo(const DbcsCase& c, std::ostream* out) {
    PrintEscaped(c.text, out);
    *out << " ";
    PrintEscaped(c.attribute != nullptr ? c.attribute : "", out);
}

class DbcsCases : public Korean, public testing::WithParamInterface<DbcsCase> {};

TEST_P(DbcsCases, TrailBytesNeverEndNamesOrValues) {
    const DbcsCase& c = GetParam();
    XmlDoc doc;
    EXPECT_EQ(doc.SetText(c.text), c.succeeds) << doc.Report();
    EXPECT_EQ(doc.NextFree() - 1, c.elements);
    ASSERT_TRUE(doc.FindSibling(nullptr));
    EXPECT_EQ(doc.ElementName(1), c.name);
    if (c.attribute != nullptr) {
        EXPECT_EQ(doc.ReadAttribute(1, c.attribute), c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, DbcsCases,
                         testing::Values(
                             // A trail byte "/" or ">" inside an element name.
                             DbcsCase{"<a\x81/>", false, 1, "a\x81/", nullptr, nullptr},
                             DbcsCase{"<a\x81/ b='1'/>", true, 1, "a\x81/", "b", "1"},
                             DbcsCase{"<a\x81>></a\x81>>", true, 1, "a\x81>", nullptr, nullptr},
                             DbcsCase{"<a\x81\"x/>", true, 1, "a\x81\"x", nullptr, nullptr},
                             // Trail bytes that are quotes, ">" or "/" inside values.
                             DbcsCase{"<a b=\"\x81\"\" c='2'/>", true, 1, "a", "b", "\x81\""},
                             DbcsCase{"<a b=\"\x81\"\" c='2'/>", true, 1, "a", "c", "2"},
                             DbcsCase{"<a b='\x81'' c='2'/>", true, 1, "a", "b", "\x81'"},
                             DbcsCase{"<a b=\x81> c='1'/>", true, 1, "a", "b", "\x81>"},
                             DbcsCase{"<a b=\x81/>", false, 1, "a", "b", "\x81/"},
                             DbcsCase{"<a b=x\x81\"/>", false, 1, "a", "b", "x\x81\"/"},
                             // A trail "=" makes no value of what follows it.
                             DbcsCase{"<a b='1' \xB0=\"2\" c='3'/>", true, 1, "a", "c", "3"},
                             DbcsCase{"<a b='1' \xB0=\"2\" c='3'/>", true, 1, "a", "\xB0=\"2\"",
                                      "\xB0=\"2\""},
                             // A trail "/" before the ">" does not make an empty element.
                             DbcsCase{"<a b='1' \x81/>", false, 1, "a", "b", "1"},
                             DbcsCase{"<a b='1' \x81/></a>", true, 1, "a", "b", "1"},
                             // Nor do trail bytes end text, comments or CDATA sections.
                             DbcsCase{"<a>\x81<</a>", true, 1, "a", nullptr, nullptr},
                             DbcsCase{"<a><!-- \x81--><b> --></a>", true, 1, "a", nullptr, nullptr},
                             DbcsCase{"<a><![CDATA[\x81]]><b>]]></a>", true, 1, "a", nullptr, nullptr},
                             DbcsCase{"<a><?p \x81?><b>?></a>", true, 1, "a", nullptr, nullptr},
                             // Ordinary Korean text.
                             DbcsCase{"<ShortCut Name=\"\xC7\xD1\xB1\xDB\" Path=\"C:\\\xB9\xAE\xBC\xAD\"/>",
                                      true, 1, "ShortCut", "Path", "C:\\\xB9\xAE\xBC\xAD"},
                             DbcsCase{"<\xC7\xD1\xB1\xDB \xC0\xCC\xB8\xA7='\xB0\xA1'></\xC7\xD1\xB1\xDB>",
                                      true, 1, "\xC7\xD1\xB1\xDB", "\xC0\xCC\xB8\xA7", "\xB0\xA1"}));

class PlacedTags : public Korean, public testing::WithParamInterface<PlacedTag> {};

TEST_P(PlacedTags, ReadTheSameAnywhereInTheText) {
    ExpectReadTheSameAnywhere(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Tags, PlacedTags,
    testing::Values(PlacedTag{"<a b=\"" + std::string(66, 'v') + "\x81\"\" c=\"y\"/>", "", true},
                    PlacedTag{"<a b=\"" + std::string(66, 'v') + "\" c=\x81>\"/>", "", true},
                    PlacedTag{"<a \x81>=\"x\"/>", "", true}, PlacedTag{"<a\x81/ b='1'/>", "", true},
                    PlacedTag{"<a b='1' \x81/>", "</a>", false},
                    PlacedTag{"<\xC7\xD1\xB1\xDB \xC0\xCC\xB8\xA7=\"\xB0\xA1\">", "</\xC7\xD1\xB1\xDB>",
                              false},
                    PlacedTag{"<a b=\"" + std::string(70, 'v') + "\xB0\xA1\" c=\"\xB0\xA1\"/>", "", true},
                    PlacedTag{"<a\x81>>", "</a\x81>>", false}));

TEST_F(Korean, ReferencesAndEscapesStepOverWholeCharacters) {
    EXPECT_EQ(XmlDoc::DecodeReferences("&#xAC00;&#44033;", 0), "\xB0\xA1\xB0\xA2");
    EXPECT_EQ(XmlDoc::DecodeReferences("\x81&amp;", 0), "\x81&amp;");
    EXPECT_EQ(XmlDoc::EscapeForMarkup("\x81\"\x81<\x81&\"", true, false), "\x81\"\x81<\x81&&quot;");
    EXPECT_EQ(XmlDoc::EscapeForMarkup("\x81>", false, false), "\x81>");
}

TEST_F(Korean, WrittenValuesReadBackAndReparseTheSame) {
    XmlDoc doc;
    ASSERT_TRUE(doc.AppendElement("ShortCutList", nullptr, 0));
    ASSERT_TRUE(doc.Enter());
    const char* values[] = {"\x81\"", "\x81'", "\x81>", "\x81/", "\xC7\xD1\xB1\xDB & \"x\""};
    for (const char* value : values) {
        ASSERT_TRUE(doc.AppendElement("ShortCut", nullptr, 0));
        ASSERT_TRUE(doc.WriteAttribute(doc.CurrentIndex(), "Name", value, 0));
        ASSERT_TRUE(doc.WriteAttribute(doc.CurrentIndex(), "Path", "p", 0));
        EXPECT_EQ(doc.ReadAttribute(doc.CurrentIndex(), "Name"), value);
    }
    EXPECT_TRUE(IndexMatchesReparse(doc));
    EXPECT_TRUE(doc.ParseSucceeded());
}

// A value's last lead byte has no trail byte of its own: written as it is, it would take the closing
// quote, or the "<" of the end tag, for one.
TEST_F(Korean, AValueEndingInALeadByteDoesNotSwallowWhatFollowsIt) {
    EXPECT_EQ(XmlDoc::EscapeForMarkup("C:\\\xB0\xA1\x81", true, false), "C:\\\xB0\xA1?");
    EXPECT_EQ(XmlDoc::EscapeForMarkup("\x81", false, false), "?");
    EXPECT_EQ(XmlDoc::EscapeForMarkup("\xB0\xA1", true, false), "\xB0\xA1") << "A1 is a trail byte here";
    EXPECT_EQ(XmlDoc::WrapCData("a\x81"), "<![CDATA[a?]]>");
    // A trail "]" is no part of the section's end, so that "]]>" after it needs no split.
    EXPECT_EQ(XmlDoc::WrapCData("\x81]]>b]]>"), "<![CDATA[\x81]]>b]]]]><![CDATA[>]]>");
    XmlDoc doc;
    ASSERT_TRUE(doc.AppendElement("ShortCutList", nullptr, 0));
    ASSERT_TRUE(doc.Enter());
    ASSERT_TRUE(doc.AppendElement("ShortCut", nullptr, 0));
    ASSERT_TRUE(doc.WriteAttribute(doc.CurrentIndex(), "Path", "C:\\\xB0\xA1\x81", 0));
    ASSERT_TRUE(doc.WriteAttribute(doc.CurrentIndex(), "Name", "first", 0));
    EXPECT_EQ(doc.ReadAttribute(doc.CurrentIndex(), "Path"), "C:\\\xB0\xA1?");
    EXPECT_EQ(doc.ReadAttribute(doc.CurrentIndex(), "Name"), "first");
    ASSERT_TRUE(doc.AppendElement("Note", "text\x81", 0));
    ASSERT_TRUE(doc.AppendElement("Data", "\x81", AddFlags::AsCData));
    ASSERT_TRUE(doc.AppendElement("ShortCut", nullptr, 0));
    EXPECT_TRUE(IndexMatchesReparse(doc));
    EXPECT_TRUE(doc.ParseSucceeded());
}

// Nor may a lead byte that ends the document take the "<" of an element appended after it.
TEST_F(Korean, NoElementIsAppendedAfterALeadByteThatEndsTheText) {
    XmlDoc doc;
    ASSERT_TRUE(doc.SetText("<a/>\x81"));
    EXPECT_FALSE(doc.AppendElement("n", nullptr, 0));
    EXPECT_EQ(doc.Text(), "<a/>\x81");
    ASSERT_TRUE(doc.FindSibling("a"));
    EXPECT_TRUE(doc.AppendElement("n", nullptr, 0)) << "after a, in front of the lead byte";
    EXPECT_EQ(doc.Text(), "<a/><n/>\r\n\x81");
    EXPECT_TRUE(IndexMatchesReparse(doc));
}

TEST_F(Korean, GivenNamesStepOverWholeCharacters) {
    XmlDoc doc;
    // "[" and "/" as trail bytes neither open a predicate nor end a step.
    ASSERT_TRUE(doc.SetText("<r><a\x81/ /><a\x81[/></r>"));
    ASSERT_TRUE(doc.FindSibling("r"));
    ASSERT_TRUE(doc.Enter());
    EXPECT_TRUE(doc.FindSibling("a\x81/"));
    EXPECT_EQ(doc.CurrentIndex(), 2);
    EXPECT_TRUE(doc.FindSibling("a\x81["));
    EXPECT_EQ(doc.CurrentIndex(), 3);
}

} // namespace
