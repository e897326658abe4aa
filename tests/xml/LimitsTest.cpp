/*
 * Probes the limits that come from the field widths of an element record: start tag length, end
 * tag length and nesting level. Each test parses or edits a text that lands exactly on a limit and
 * one that goes beyond it, then checks what is refused and what the records or the report say
 * afterwards.
 */
#include "IndexCheck.h"
#include "xml/XmlDoc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A start tag of exactly length bytes.
std::string StartTag(std::size_t length, bool empty) {
    // The fixed parts take 9 bytes for an empty element and 8 otherwise; a smaller length would
    // wrap the unsigned subtraction. Length 12 with empty set gives 6 + 3 + 3.
    const std::string open = "<a b='";
    const std::string close = empty ? "'/>" : "'>";
    return open + std::string(length - open.size() - close.size(), 'x') + close;
}

std::string Nested(std::size_t levels) {
    std::string text;
    for (std::size_t i = 0; i < levels; ++i) {
        text += "<a>";
    }
    for (std::size_t i = 0; i < levels; ++i) {
        text += "</a>";
    }
    return text;
}

TEST(Limits, StartTagsUpToTheWidthOfTheirField) {
    XmlDoc doc;
    ASSERT_TRUE(doc.SetText(StartTag(ElementRecord::MaxStartTagLength, true)));
    EXPECT_EQ(doc.Record(1).StartTagLength(), ElementRecord::MaxStartTagLength);
    EXPECT_EQ(doc.Record(1).EndTagLength(), 0u);

    EXPECT_FALSE(doc.SetText(StartTag(ElementRecord::MaxStartTagLength + 1, true)));
    EXPECT_EQ(doc.Report(), "<start_tag_too_long offset=\"0\"/><no_root_element/>");
    EXPECT_EQ(doc.NextFree(), 1);

    // The refused tag opens no element, so its end tag is left without a partner. That end tag
    // lies at 3 + 4194304, which puts the limit itself at 4194303.
    EXPECT_FALSE(doc.SetText("<r>" + StartTag(ElementRecord::MaxStartTagLength + 1, false) + "</a></r>"));
    EXPECT_EQ(doc.Report(),
              "<start_tag_too_long offset=\"3\"/><lone_end_tag tagname=\"a\" offset=\"4194307\"/>");
    EXPECT_TRUE(doc.Record(1).Has(ElementFlags::HoldsError));
}

TEST(Limits, EndTagsUpToTheWidthOfTheirField) {
    // An end tag is 3 bytes longer than its name, so 1020 name bytes give 1023. Blanks before the
    // closing bracket count as well.
    const std::string longest(1020, 'n');
    XmlDoc doc;
    ASSERT_TRUE(doc.SetText("<" + longest + "></" + longest + ">"));
    EXPECT_EQ(doc.Record(1).EndTagLength(), 1023u);
    ASSERT_TRUE(doc.SetText("<a></a" + std::string(1019, ' ') + ">"));
    EXPECT_EQ(doc.Record(1).EndTagLength(), 1023u);

    // One name byte more makes the end tag 1024 bytes. It starts at 1023, behind a start tag of
    // 1023 bytes, and the text ends at 2047.
    const std::string tooLong(1021, 'n');
    EXPECT_FALSE(doc.SetText("<" + tooLong + "></" + tooLong + ">"));
    EXPECT_EQ(doc.Report(), "<end_tag_too_long offset=\"1023\"/><unended_start_tag tagname=\"" + tooLong +
                                "\" offset=\"0\" offset2=\"2047\"/>");
    EXPECT_FALSE(doc.SetText("<a></a" + std::string(1020, ' ') + ">"));
    EXPECT_TRUE(doc.Record(1).Has(ElementFlags::NoEndTag));

    // A child cannot be added where the parent would need an end tag beyond the field.
    ASSERT_TRUE(doc.SetText("<" + tooLong + "/>"));
    ASSERT_TRUE(doc.FindSibling(nullptr));
    ASSERT_TRUE(doc.Enter());
    EXPECT_FALSE(doc.AppendElement("c", nullptr, 0));
    EXPECT_EQ(doc.Text(), "<" + tooLong + "/>");
    ASSERT_TRUE(doc.SetText("<" + longest + "/>"));
    ASSERT_TRUE(doc.FindSibling(nullptr));
    ASSERT_TRUE(doc.Enter());
    EXPECT_TRUE(doc.AppendElement("c", nullptr, 0));
    EXPECT_TRUE(IndexMatchesReparse(doc));
}

TEST(Limits, NestingUpToTheWidthOfTheLevel) {
    XmlDoc doc;
    // Levels count from 0 while the root is record 1, so the deepest of these elements is record
    // MaxLevel + 1 at level MaxLevel.
    ASSERT_TRUE(doc.SetText(Nested(ElementRecord::MaxLevel + 1)));
    EXPECT_EQ(doc.Record(ElementRecord::MaxLevel + 1).Level(), ElementRecord::MaxLevel);
    EXPECT_EQ(doc.Record(ElementRecord::MaxLevel + 1).Flags(), ElementFlags::FirstChild);

    // A child of the deepest element would not fit the level.
    for (std::uint32_t level = 0; level <= ElementRecord::MaxLevel; ++level) {
        ASSERT_TRUE(doc.FindSibling(nullptr));
        ASSERT_TRUE(doc.Enter());
    }
    EXPECT_FALSE(doc.AppendElement("c", nullptr, 0));

    EXPECT_FALSE(doc.SetText(Nested(ElementRecord::MaxLevel + 2)));
    // Each start tag is 3 bytes, and the first one refused follows MaxLevel + 1 accepted ones.
    // Only the beginning of the report is compared.
    const std::size_t deepest = std::size_t{3} * (ElementRecord::MaxLevel + 1);
    EXPECT_EQ(doc.Report().rfind("<nesting_too_deep offset=\"" + std::to_string(deepest) + "\"/>", 0), 0u);
    EXPECT_EQ(doc.NextFree(), static_cast<ElementIndex>(ElementRecord::MaxLevel) + 2);
}

TEST(Limits, AttributesCannotGrowAStartTagBeyondItsField) {
    XmlDoc doc;
    ASSERT_TRUE(doc.SetText(StartTag(ElementRecord::MaxStartTagLength - 10, true)));
    ASSERT_TRUE(doc.FindSibling(nullptr));
    // The new attribute takes 10 bytes: a blank, the name, the equals sign, two quotes and five
    // value bytes. That fills the field exactly, so one more value byte is refused below and one
    // fewer is accepted.
    EXPECT_TRUE(doc.WriteAttribute(1, "c", "12345", 0));
    EXPECT_EQ(doc.Record(1).StartTagLength(), ElementRecord::MaxStartTagLength);
    EXPECT_FALSE(doc.WriteAttribute(1, "d", "", 0));
    EXPECT_FALSE(doc.WriteAttribute(1, "c", "123456", 0));
    EXPECT_TRUE(doc.WriteAttribute(1, "c", "1234", 0));
    EXPECT_TRUE(IndexMatchesReparse(doc));
}

} // namespace
