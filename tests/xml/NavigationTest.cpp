/*
 * Tests how a document's cursor moves, how given names are matched with element names, and how the
 * segmented store of element records grows. The cursor tests parse a small text, move with the
 * search, enter, leave and rewind calls and compare the resulting indexes; a fresh parse numbers
 * elements from 1 in document order, and 0 stands for no element. Name matching is tested from two
 * sides, through FindSibling on a whole document and directly through NameMatch, which is the more
 * lenient of the two.
 */
#include "NameMatch.h"
#include "xml/ElementStore.h"
#include "xml/XmlDoc.h"

#include "PrintCase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A position the cursor is expected to have: current is an element of the level inside parent,
// child one inside current. An index of 0 as parent is the document, as current or child it means
// that none is chosen.
struct Cursor {
    ElementIndex parent;
    ElementIndex current;
    ElementIndex child;
    NodeKind kind;
};

void ExpectCursor(const XmlDoc& doc, Cursor expected) {
    EXPECT_EQ(doc.ParentIndex(), expected.parent);
    EXPECT_EQ(doc.CurrentIndex(), expected.current);
    EXPECT_EQ(doc.ChildIndex(), expected.child);
    EXPECT_EQ(doc.CurrentNodeKind(), expected.kind);
}

// The root is 1 and its children b, c, b are 2, 3 and 4. A search begins after the current
// element, so the second search for b gives 4 and the third fails without moving the cursor. A
// null or empty name takes whichever element comes next.
TEST(Cursor, WalksSiblingsAndRewinds) {
    XmlDoc doc;
    ASSERT_TRUE(doc.SetText("<a><b/><c/><b/></a>"));
    ASSERT_TRUE(doc.FindSibling("a"));
    ASSERT_TRUE(doc.Enter());
    ExpectCursor(doc, {1, 0, 0, NodeKind::None});
    EXPECT_TRUE(doc.FindSibling("b"));
    EXPECT_EQ(doc.CurrentIndex(), 2);
    EXPECT_TRUE(doc.FindSibling("b"));
    EXPECT_EQ(doc.CurrentIndex(), 4);
    EXPECT_FALSE(doc.FindSibling("b"));
    ExpectCursor(doc, {1, 4, 0, NodeKind::Element});
    // Rewinding keeps the parent and clears the position inside it, so the next search starts at
    // the first child again.
    doc.RewindLevel();
    ExpectCursor(doc, {1, 0, 0, NodeKind::None});
    EXPECT_TRUE(doc.FindSibling("b"));
    EXPECT_EQ(doc.CurrentIndex(), 2);
    EXPECT_TRUE(doc.FindSibling(nullptr));
    EXPECT_EQ(doc.CurrentIndex(), 3);
    EXPECT_TRUE(doc.FindSibling(""));
    EXPECT_EQ(doc.CurrentIndex(), 4);
    // Leaving keeps track of where the inner level stood: the old parent becomes current and the
    // old current becomes child. At the outermost level the call is refused and changes nothing.
    ASSERT_TRUE(doc.Leave());
    ExpectCursor(doc, {0, 1, 4, NodeKind::Element});
    EXPECT_FALSE(doc.Leave());
    ExpectCursor(doc, {0, 1, 4, NodeKind::Element});
}

TEST(Cursor, EnterNeedsAnElementAndLeaveAnOuterLevel) {
    XmlDoc doc;
    ASSERT_TRUE(doc.SetText("<a><b><c/></b></a>"));
    // No element is current right after a parse, so there is nothing to enter yet.
    EXPECT_FALSE(doc.Enter());
    EXPECT_FALSE(doc.Leave());
    ExpectCursor(doc, {0, 0, 0, NodeKind::None});
    ASSERT_TRUE(doc.FindSibling("a"));
    ASSERT_TRUE(doc.FindChild("b"));
    ExpectCursor(doc, {0, 1, 2, NodeKind::Element});
    // Entering goes to the child the cursor stands on, and on into its children.
    ASSERT_TRUE(doc.Enter());
    ExpectCursor(doc, {1, 2, 0, NodeKind::Element});
    ASSERT_TRUE(doc.Enter());
    ExpectCursor(doc, {2, 0, 0, NodeKind::None});
    // The cursor is now inside b with no element chosen, so it cannot go deeper until a search has
    // found c.
    EXPECT_FALSE(doc.Enter());
    EXPECT_TRUE(doc.FindSibling("c"));
    ASSERT_TRUE(doc.Leave());
    ExpectCursor(doc, {1, 2, 3, NodeKind::Element});
    ASSERT_TRUE(doc.Leave());
    ExpectCursor(doc, {0, 1, 2, NodeKind::Element});
}

TEST(Cursor, FindChildStartsAtTheLevelsFirstElementAndWalksOn) {
    XmlDoc doc;
    ASSERT_TRUE(doc.SetText("<r><x/><y/><x/></r>"));
    // With nothing current, FindChild first makes the level's first element current, here the
    // root. Later calls go on after the child already found, so x gives 2 and then 4, and a miss
    // leaves 4 in place.
    EXPECT_TRUE(doc.FindChild("x"));
    ExpectCursor(doc, {0, 1, 2, NodeKind::Element});
    EXPECT_TRUE(doc.FindChild("x"));
    EXPECT_EQ(doc.ChildIndex(), 4);
    EXPECT_FALSE(doc.FindChild("x"));
    EXPECT_EQ(doc.ChildIndex(), 4);
    EXPECT_FALSE(doc.FindChild("/r"));
    // A walked level without elements has no element whose children could be searched.
    ASSERT_TRUE(doc.SetText("<r><e/></r>"));
    ASSERT_TRUE(doc.FindSibling("r"));
    ASSERT_TRUE(doc.FindChild("e"));
    // The first call moves onto e as the current element, the second goes into its empty level.
    ASSERT_TRUE(doc.Enter());
    ASSERT_TRUE(doc.Enter());
    ExpectCursor(doc, {2, 0, 0, NodeKind::None});
    EXPECT_FALSE(doc.FindChild("r"));
    ExpectCursor(doc, {2, 0, 0, NodeKind::None});
}

// The text has to be set before the mode, because stream modes refuse SetText. Write mode refuses
// both searches, whereas read mode refuses FindChild but still lets FindSibling find the root.
TEST(Cursor, StreamModesRefuseTheSearches) {
    XmlDoc doc;
    ASSERT_TRUE(doc.SetText("<a><b/></a>"));
    doc.SetFlags(DocFlags::StreamWrite);
    EXPECT_FALSE(doc.FindSibling("a"));
    EXPECT_FALSE(doc.FindChild("b"));
    doc.SetFlags(DocFlags::StreamRead);
    EXPECT_TRUE(doc.FindSibling("a"));
    EXPECT_FALSE(doc.FindChild("b"));
}

struct NameCase {
    const char* elementText;
    const char* given;
    bool caseBlind;
    bool found;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show the case in its
// output.
void PrintTo(const NameCase& c, std::ostream* out) {
    PrintEscaped(c.elementText, out);
    *out << " ";
    PrintEscaped(c.given, out);
    *out << (c.caseBlind ? " case-blind" : "");
}

class NameCases : public testing::TestWithParam<NameCase> {};

TEST_P(NameCases, FindTheElementsTheyName) {
    const NameCase& c = GetParam();
    XmlDoc doc;
    if (c.caseBlind) {
        doc.SetFlags(DocFlags::CaseBlind);
    }
    // The parse result is not asserted, since just the search counts here. Entering the root
    // leaves nothing current, so the search starts at the element under test.
    doc.SetText(std::string("<root>") + c.elementText + "</root>");
    ASSERT_TRUE(doc.FindSibling("root"));
    ASSERT_TRUE(doc.Enter());
    EXPECT_EQ(doc.FindSibling(c.given), c.found);
}

// A given name may carry a predicate or further path steps. These must be well formed but are not
// evaluated: ShortCut[2] and ShortCut[@Name] both find a lone element that has no attributes. An
// unclosed or empty bracket, a doubled or leading slash, or a step after an attribute makes the
// search fail.
INSTANTIATE_TEST_SUITE_P(
    Names, NameCases,
    testing::Values(NameCase{"<ShortCut/>", "ShortCut", false, true},
                    NameCase{"<ShortCutList/>", "ShortCut", false, false},
                    NameCase{"<Short/>", "ShortCut", false, false}, NameCase{"<b/>", "B", false, false},
                    NameCase{"<b/>", "B", true, true}, NameCase{"<b x='1'/>", "b", false, true},
                    NameCase{"<ShortCut/>", "ShortCut[2]", false, true},
                    NameCase{"<ShortCut/>", "ShortCut[10]", false, true},
                    NameCase{"<ShortCut/>", "ShortCut[@Name]", false, true},
                    NameCase{"<ShortCut/>", "ShortCut[@Name='a]b']", false, true},
                    NameCase{"<ShortCut/>", "ShortCut[@Name=\"x\"]", false, true},
                    NameCase{"<ShortCut/>", "ShortCut[@Name=x]", false, true},
                    NameCase{"<ShortCut/>", "ShortCut[Child]", false, true},
                    NameCase{"<ShortCut/>", "ShortCut[2", false, false},
                    NameCase{"<ShortCut/>", "ShortCut[@Name='x]", false, false},
                    NameCase{"<ShortCut/>", "ShortCut[]", false, false},
                    NameCase{"<ShortCut/>", "ShortCut/x", false, true},
                    NameCase{"<ShortCut/>", "ShortCut/x[1]/y", false, true},
                    NameCase{"<ShortCut/>", "ShortCut/@Path", false, true},
                    NameCase{"<ShortCut/>", "ShortCut/@Path/x", false, false},
                    NameCase{"<ShortCut/>", "ShortCut//x", false, false},
                    NameCase{"<ShortCut/>", "ShortCut x", false, false},
                    NameCase{"<ShortCut/>", "ShortCut=x", false, false},
                    NameCase{"<ShortCut/>", "ShortCut]", false, false},
                    NameCase{"<ShortCut/>", "/ShortCut", false, false},
                    NameCase{"<ShortCut/>", "//ShortCut", false, false},
                    NameCase{"<a[1]/>", "a[1]", false, true}, NameCase{"<a;b/>", "a", false, true},
                    NameCase{"<x:y/>", "X:Y", true, true},
                    // Folding stops after an equal pair of bytes of 0x80 or more.
                    NameCase{"<\xC7\xD1"
                             "a/>",
                             "\xC7\xD1"
                             "A",
                             true, false},
                    NameCase{"<a\xC7\xD1/>", "A\xC7\xD1", true, true}));

// The given name ends at an equals sign, a blank or a closing bracket, and what follows is not
// judged here; FindSibling refuses such names, as the cases above show. Folding covers letters
// only: [ and { are 0x20 apart just like A and a, yet must stay different.
TEST(NameMatch, ComparesTheTextsNameWithTheGivenNamesFirstPart) {
    EXPECT_TRUE(NameMatch::Matches("ab", "ab", false));
    EXPECT_TRUE(NameMatch::Matches("ab", "ab=c", false));
    EXPECT_TRUE(NameMatch::Matches("ab", "ab c", false));
    EXPECT_TRUE(NameMatch::Matches("ab", "ab]", false));
    EXPECT_FALSE(NameMatch::Matches("ab", "abc", false));
    EXPECT_FALSE(NameMatch::Matches("abc", "ab", false));
    EXPECT_FALSE(NameMatch::Matches("aB", "Ab", false));
    EXPECT_TRUE(NameMatch::Matches("aB", "Ab", true));
    EXPECT_FALSE(NameMatch::Matches("a[", "A{", true));
    EXPECT_TRUE(NameMatch::Matches("", "", false));
}

TEST(ElementName, SkipsBlanksAndStopsAtNameEnds) {
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"<a/>", "a"},   {"<abc x='1'>t</abc>", "abc"}, {"<a;b/>", "a"}, {"<a\\b/>", "a"}, {"<a?b/>", "a"},
        {"<a!b/>", "a"}, {"<x:y-z.1/>", "x:y-z.1"},
    };
    // Colon, hyphen, dot and digit belong to a name, while a semicolon, backslash, question mark
    // or exclamation mark ends it. Record 0 is the document and answers with an empty name.
    for (const auto& c : cases) {
        XmlDoc doc;
        doc.SetText(c.text);
        EXPECT_EQ(doc.ElementName(1), c.name) << c.text;
        EXPECT_EQ(doc.ElementName(0), "");
    }
}

TEST(ElementStore, GrowsAtMostOneSegmentAStep) {
    ElementStore store;
    store.Grow(8);
    EXPECT_EQ(store.Capacity(), 8);
    EXPECT_EQ(store.PointerArrayLength(), 4u);
    // Marks a record before the store grows, so that the later checks show that growth keeps the
    // contents.
    store[7].start = 77;
    store.Grow(1000);
    EXPECT_EQ(store.Capacity(), 1000);
    EXPECT_EQ(store[7].start, 77u);
    // Far beyond the next segment: one step fills segment 0 and adds segment 1 in full.
    store.Grow(5 * ElementStore::SegmentRecords);
    EXPECT_EQ(store.Capacity(), 2 * ElementStore::SegmentRecords);
    EXPECT_EQ(store[7].start, 77u);
    store[ElementStore::SegmentRecords + 5].start = 99;
    // Reserve reaches the requested size in one call, where Grow stopped after one more segment.
    // Six segments are needed, and the last of them holds a single record.
    store.Reserve(5 * ElementStore::SegmentRecords + 1);
    EXPECT_EQ(store.Capacity(), 5 * ElementStore::SegmentRecords + 1);
    // Segment 4 does not fit the 4 entries: the array becomes 2 * 4 + 4.
    EXPECT_EQ(store.PointerArrayLength(), 12u);
    EXPECT_EQ(store[7].start, 77u);
    EXPECT_EQ(store[ElementStore::SegmentRecords + 5].start, 99u);
    // Index 5 * SegmentRecords is the last one within the capacity and must be writable. After
    // Release the store has to be able to grow from nothing again.
    store[5 * ElementStore::SegmentRecords].start = 5;
    store.Release();
    EXPECT_EQ(store.Capacity(), 0);
    store.Reserve(3 * ElementStore::SegmentRecords);
    EXPECT_EQ(store.Capacity(), 3 * ElementStore::SegmentRecords);
}

} // namespace
