#pragma once

#include "PrintCase.h"
#include "xml/XmlDoc.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

// A start tag as the parse must read it (startTag: from its "<" to the ">" that ends it), what
// follows it up to the end of its element, and whether that element is an empty-element tag.
struct PlacedTag {
    std::string startTag;
    std::string rest;
    bool empty;
};

inline void PrintTo(const PlacedTag& c, std::ostream* out) {
    PrintEscaped(c.startTag + c.rest, out);
}

// The parse reads a start tag the same wherever it lies: after 0 to 140 blanks inside a root element
// whose own start tag has an attribute, so that each of the tag's bytes falls at every place of the
// sixteen and sixty-four byte runs the parse reads at a time (also of those read for the root's tag),
// also with nothing after it; and each of its cuts is an unterminated start tag, wherever the text
// ends.
inline void ExpectReadTheSameAnywhere(const PlacedTag& c) {
    for (std::size_t pad = 0; pad <= 140; ++pad) {
        const std::string before = "<r c=\"1\">" + std::string(pad, ' ');
        const auto start = static_cast<std::uint32_t>(before.size());
        XmlDoc doc;
        EXPECT_TRUE(doc.SetText(before + c.startTag + c.rest + "</r>")) << pad << ": " << doc.Report();
        ASSERT_GE(doc.NextFree(), 3) << pad;
        EXPECT_EQ(doc.Record(2).start, start) << pad;
        EXPECT_EQ(doc.Record(2).StartTagLength(), c.startTag.size()) << pad;
        EXPECT_EQ(doc.Record(2).IsEmptyElementTag(), c.empty) << pad;

        XmlDoc last;
        last.SetText(before + c.startTag);
        ASSERT_GE(last.NextFree(), 3) << pad;
        EXPECT_EQ(last.Record(2).StartTagLength(), c.startTag.size()) << pad;
        EXPECT_EQ(last.Record(2).IsEmptyElementTag(), c.empty) << pad;

        const std::string unterminated =
            "<unterminated_tag_syntax type=\"start_tag\" offset=\"" + std::to_string(start) + "\"/>";
        for (std::size_t cut = 2; cut < c.startTag.size(); ++cut) {
            XmlDoc cutDoc;
            EXPECT_FALSE(cutDoc.SetText(before + c.startTag.substr(0, cut)));
            EXPECT_NE(cutDoc.Report().find(unterminated), std::string::npos)
                << pad << " cut " << cut << ": " << cutDoc.Report();
        }
    }
}
