#include "IndexCheck.h"
#include "xml/XmlDoc.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <string>
#include <utility>

namespace {

// Random documents built by appends and attribute writes, walked by the cursor between changes; the
// index kept up to date must always be the one a parse of the text gives, and every attribute must
// read back as last written.
class ChangeSequence {
public:
    explicit ChangeSequence(unsigned seed) : m_random(seed) {}

    void Run(XmlDoc& doc, int steps) {
        for (int step = 0; step < steps; ++step) {
            switch (Pick(8)) {
            case 0:
            case 1:
            case 2:
                Append(doc);
                break;
            case 3:
            case 4:
                Write(doc);
                break;
            case 5:
                doc.Enter();
                break;
            case 6:
                doc.Leave();
                break;
            default:
                if (!doc.FindSibling(Pick(2) == 0 ? nullptr : Name())) {
                    doc.RewindLevel();
                }
                break;
            }
            ASSERT_TRUE(IndexMatchesReparse(doc)) << "after step " << step;
        }
        ASSERT_TRUE(IndexMatchesReparse(doc));
        for (const auto& [key, value] : m_written) {
            ASSERT_TRUE(ReadsBack(doc, key.first, key.second, value));
        }
    }

private:
    unsigned Pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(m_random); }
    const char* Name() {
        static constexpr std::array names = {"a", "b", "ShortCut", "x:y", "item-1"};
        return names[Pick(names.size())];
    }

    void Append(XmlDoc& doc) {
        static constexpr std::array flagChoices = {0u,
                                                   0u,
                                                   AddFlags::NoLineBreak,
                                                   AddFlags::SpaceBeforeSlash,
                                                   AddFlags::AsChild,
                                                   AddFlags::InsertBefore,
                                                   AddFlags::NoLineBreak | AddFlags::AsChild};
        static constexpr std::array values = {"text", "a<b & c>", "]]>", ""};
        const std::uint32_t flags = flagChoices[Pick(flagChoices.size())];
        // No start tags alone: nothing closes them, so a parse reads the elements after one into it
        // before it hands them back to the level around, keeping the depth it read them at.
        const unsigned form = Pick(5);
        const char* value = form < 2 ? values[Pick(values.size())] : nullptr;
        doc.AppendElement(Name(), value, flags | (form == 0 ? AddFlags::AsCData : 0));
    }

    void Write(XmlDoc& doc) {
        static constexpr std::array attributes = {"Path", "Name", "Parameter", "HotKey", "n"};
        static constexpr std::array values = {"C:\\Program Files\\x.exe",
                                              "",
                                              "a \"quoted\" & 'single' <tag>",
                                              "6|116",
                                              "&amp; stays",
                                              "  spaced  "};
        const ElementIndex element = doc.CurrentIndex();
        const char* attribute = attributes[Pick(attributes.size())];
        const char* value = values[Pick(values.size())];
        if (doc.WriteAttribute(element, attribute, value, 0)) {
            m_written[{element, attribute}] = value;
        }
    }

    static testing::AssertionResult ReadsBack(XmlDoc& doc, ElementIndex element, const std::string& attribute,
                                              const std::string& value) {
        // Reading needs the cursor on an element; any element will do.
        doc.RewindLevel();
        while (doc.Leave()) {
        }
        doc.RewindLevel();
        doc.FindSibling(nullptr);
        const std::string read = doc.ReadAttribute(element, attribute.c_str());
        if (read != value) {
            return testing::AssertionFailure() << "element " << element << " " << attribute << " reads \""
                                               << read << "\", not \"" << value << "\"\n"
                                               << doc.Text();
        }
        return testing::AssertionSuccess();
    }

    std::mt19937 m_random;
    std::map<std::pair<ElementIndex, std::string>, std::string> m_written;
};

TEST(ChangeSequences, KeepTheIndexAParseGives) {
    for (unsigned seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(seed);
        XmlDoc doc;
        // Some runs start from a parsed document rather than from nothing.
        if (seed % 3 == 0) {
            ASSERT_TRUE(doc.SetText("<r>\r\n  <a x='1'/>\r\n  <b>text<c></c></b>\r\n  <d/>\r\n</r>\r\n"));
        } else if (seed % 3 == 1) {
            doc.SetText("<p/>");
        }
        ChangeSequence sequence(seed);
        sequence.Run(doc, 120);
        if (HasFatalFailure()) {
            return;
        }
    }
}

} // namespace
