/*
 * Checks how XmlDoc reads attributes out of a start tag and how it decodes references and
 * whitespace in a value. An attribute case sets the text, moves the cursor onto the first element
 * and then reads by element index, in that order. The decoding cases call a static function and
 * need no document.
 */
#include "xml/XmlDoc.h"

#include "PrintCase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct AttributeCase {
    const char* text;
    const char* name;
    // Empty both for an absent attribute and for one written with an empty value: the read does
    // not tell them apart.
    const char* value;
};

void PrintTo(const AttributeCase& c, std::ostream* out) {
    PrintEscaped(c.text, out);
    *out << " ";
    PrintEscaped(c.name, out);
}

class AttributeCases : public testing::TestWithParam<AttributeCase> {};

TEST_P(AttributeCases, ReadAsTheTokenRulesSay) {
    const AttributeCase& c = GetParam();
    XmlDoc doc;
    // The result is not checked: some cases leave x without an end tag, which fails the parse, yet
    // the start tag must still be readable.
    doc.SetText(c.text);
    ASSERT_TRUE(doc.FindSibling(nullptr));
    EXPECT_EQ(doc.ReadAttribute(doc.CurrentIndex(), c.name), c.value);
}

// The first of two equal names wins, and names match whole and by case, so P finds nothing beside
// Path. An unquoted value runs up to the closing bracket, so a=1/ gives 1/ with the slash. A name
// without a value reads as itself. The asked name ends at [ or /, so Path[1] looks for Path and
// gives 1.
INSTANTIATE_TEST_SUITE_P(
    Tags, AttributeCases,
    testing::Values(
        AttributeCase{"<x a='1' a='2'/>", "a", "1"}, AttributeCase{"<x a='>'/>", "a", ">"},
        AttributeCase{"<x a=1/>", "a", "1/"}, AttributeCase{"<x sel>", "sel", "sel"},
        AttributeCase{"<x sel/>", "sel", "sel"}, AttributeCase{"<x sel b='2'/>", "sel", "sel"},
        AttributeCase{"<x>", "sel", ""}, AttributeCase{"<x a=''/>", "a", ""},
        AttributeCase{"<x a = \"v w\"/>", "a", "v w"}, AttributeCase{"<x ab='1' a='2'/>", "a", "2"},
        AttributeCase{"<x b='a' a='2'/>", "a", "2"}, AttributeCase{"<x b=a a='2'/>", "a", "2"},
        AttributeCase{"<x a 'q'/>", "a", "a"}, AttributeCase{"<x 'a'='1' a='2'/>", "a", "2"},
        AttributeCase{"<x a='1'>text a='2'</x>", "x", ""}, AttributeCase{"<x a='1'/>", "x", ""},
        AttributeCase{"<x a='&lt;&amp;'/>", "a", "<&"}, AttributeCase{"<x A='1'/>", "a", ""},
        AttributeCase{"<x a=/>", "a", "a"}, AttributeCase{"<x\ta\r\n=\n'1'/>", "a", "1"},
        // Attributes of the writers' form, then others after them.
        AttributeCase{"<x a=\"1\" b = '2'/>", "b", "2"}, AttributeCase{"<x a=\"1\"b=\"2\"/>", "b", "2"},
        AttributeCase{"<x a=\"1\" 'q' b=\"2\"/>", "b", "2"},
        AttributeCase{"<x a=\"1\" sel b=\"2\"/>", "sel", "sel"}, AttributeCase{"<x a=\"1\" b=2/>", "b", "2/"},
        AttributeCase{"<x a=\"1\" =\"2\" b=\"3\"/>", "b", "3"},
        AttributeCase{"<x a=\"1\" =\"2\" b=\"3\"/>", "a", "1"},
        AttributeCase{"<x a=\"1\" b=\"x&amp;y\" c='&lt;'/>", "c", "<"},
        // Names that share their first bytes.
        AttributeCase{"<x Path=\"1\" Paths=\"2\" Pa=\"3\"/>", "Pa", "3"},
        AttributeCase{"<x Path=\"1\" Paths=\"2\" Pa=\"3\"/>", "Paths", "2"},
        AttributeCase{"<x Path=\"1\" Paths=\"2\" Pa=\"3\"/>", "Path[1]", "1"},
        AttributeCase{"<x Path=\"1\" Paths=\"2\" Pa=\"3\"/>", "Path/x", "1"},
        AttributeCase{"<x Path=\"1\" Paths=\"2\" Pa=\"3\"/>", "P", ""},
        // A CR alone stays; a CR LF reads as LF.
        AttributeCase{"<x a=\"l1\rl2\" b=\"l1\r\nl2\"/>", "a", "l1\rl2"},
        AttributeCase{"<x a=\"l1\rl2\" b=\"l1\r\nl2\"/>", "b", "l1\nl2"}));

TEST(ReadAttribute, NeedsAnElementUnderTheCursorAndAName) {
    XmlDoc doc;
    ASSERT_TRUE(doc.SetText("<x a='1'/>"));
    // Index 1 exists once the text is parsed, but no element is under the cursor yet, so nothing
    // is read.
    EXPECT_EQ(doc.ReadAttribute(1, "a"), "");
    ASSERT_TRUE(doc.FindSibling("x"));
    EXPECT_EQ(doc.ReadAttribute(1, "a"), "1");
    EXPECT_EQ(doc.ReadAttribute(1, nullptr), "");
    // The only element has index 1; indexes on either side of it give an empty string.
    EXPECT_EQ(doc.ReadAttribute(0, "a"), "");
    EXPECT_EQ(doc.ReadAttribute(2, "a"), "");
    EXPECT_EQ(doc.ReadAttribute(-1, "a"), "");
    // The flag acts on the read itself, without another parse: A now finds a.
    doc.SetFlags(DocFlags::CaseBlind);
    EXPECT_EQ(doc.ReadAttribute(1, "A"), "1");
}

struct DecodeCase {
    const char* raw;
    std::uint32_t flags;
    const char* decoded;
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
    PrintEscaped(c.raw, out);
    *out << " " << c.flags;
}

class DecodeCases : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeCases, DecodeReferencesAndWhitespace) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(XmlDoc::DecodeReferences(c.raw, c.flags), c.decoded);
}

// Decoding is a single pass, so &amp;amp; gives &amp; and stops there. What cannot be decoded
// stays as written. Nine characters between & and the semicolon still decode, ten do not:
// #00000065 gives A, #000000065 stays. Trimming and collapsing touch only whitespace written as
// such, so a blank from &#32; survives both. Collapsing also drops blanks at the ends.
INSTANTIATE_TEST_SUITE_P(
    Values, DecodeCases,
    testing::Values(
        DecodeCase{"&lt;&gt;&amp;&quot;&apos;", 0, "<>&\"'"}, DecodeCase{"&#65;&#x42;&#X43;", 0, "ABC"},
        DecodeCase{"&AMP;", 0, "&"}, DecodeCase{"&nosuch;", 0, "&nosuch;"}, DecodeCase{"& amp;", 0, "& amp;"},
        DecodeCase{"&abcdefghij;", 0, "&abcdefghij;"}, DecodeCase{"&#00000065;", 0, "A"},
        DecodeCase{"&#000000065;", 0, "&#000000065;"}, DecodeCase{"&amp", 0, "&amp"},
        DecodeCase{"&#0;", 0, "&#0;"}, DecodeCase{"&#;", 0, "&#;"}, DecodeCase{"&#x;", 0, "&#x;"},
        DecodeCase{"&#65x;", 0, "A"}, DecodeCase{"&;", 0, "&;"}, DecodeCase{"&&amp;", 0, "&&"},
        DecodeCase{"&am\xE9;", 0, "&am\xE9;"}, DecodeCase{"a&#20013;b", 0, "a&#20013;b"},
        DecodeCase{"&#x1F600;", 0, "&#x1F600;"},
        DecodeCase{"&#233;&eacute;&Eacute;&EACUTE;", 0, "\xE9\xE9\xC9\xC9"},
        DecodeCase{"&agrave;&Agrave;", 0, "\xE0\xC0"},
        DecodeCase{"&dagger;&Dagger;&oelig;&OElig;&yuml;&Yuml;&szlig;", 0, "\x86\x87\x9C\x8C\xFF\x9F\xDF"},
        DecodeCase{"&euro;&nbsp;&copy;", 0, "\x80\xA0\xA9"},
        DecodeCase{"  a \t b  ", DocFlags::SpaceCollapse, "a b"},
        DecodeCase{"  a \t b  ", DocFlags::SpaceTrim, "a \t b"}, DecodeCase{"  a \t b  ", 0, "  a \t b  "},
        DecodeCase{"  a \t b  ", DocFlags::SpaceTrim | DocFlags::SpaceCollapse, "a b"},
        DecodeCase{" \r\n ", DocFlags::SpaceTrim, ""}, DecodeCase{" &#32; ", DocFlags::SpaceTrim, " "},
        DecodeCase{"a&#32;&#32;b", DocFlags::SpaceCollapse, "a  b"},
        DecodeCase{" & ", DocFlags::SpaceCollapse, "&"},
        // The markup references in other spellings, cut short, or next to each other.
        DecodeCase{"&Lt;&gT;&QUOT;&Apos;&aMp;", 0, "<>\"'&"}, DecodeCase{"&lt", 0, "&lt"},
        DecodeCase{"&quot&apos", 0, "&quot&apos"}, DecodeCase{"&l;&g;&quo;&am;", 0, "&l;&g;&quo;&am;"},
        DecodeCase{"x&lt;&amp;amp;", 0, "x<&amp;"}, DecodeCase{"&lt;", DocFlags::SpaceTrim, "<"},
        DecodeCase{"a\rb", 0, "a\rb"}));

} // namespace
