/*
 * Compares a kept document with a fresh parse of its text by walking both element trees side by
 * side. The walk starts at record 0 of each, takes a pair of matching parents from a stack,
 * compares their children in order and pushes the matching pairs for a later round. The first
 * mismatch ends it, and Describe turns the streamed pieces into the returned string.
 */
#pragma once

#include "xml/XmlDoc.h"

#include <sstream>
#include <string>
#include <vector>

namespace IndexDetail {

// Collects a description of a difference, given as the text it becomes.
class Describe {
public:
    // Returning the object lets a whole chain of pieces end in the conversion to std::string,
    // which copies the text out before the temporary is destroyed.
    template <typename T> Describe& operator<<(const T& value) {
        m_out << value;
        return *this;
    }
    operator std::string() const { return m_out.str(); }

private:
    std::ostringstream m_out;
};

} // namespace IndexDetail

// How the records a document kept up to date differ from those a fresh parse of its text gives (the
// same elements in document order with the same words, the same links between them); empty when
// they do not.
inline std::string IndexDifference(const XmlDoc& kept) {
    XmlDoc fresh;
    // The flags go in before the text because they steer the parse: CaseBlind decides which end
    // tags close an element. The result of SetText is ignored, so ill-formed text is compared too.
    fresh.SetFlags(kept.Flags());
    fresh.SetText(kept.Text());
    if (kept.Record(0).length != fresh.Record(0).length) {
        return IndexDetail::Describe()
               << "document length " << kept.Record(0).length << " vs " << fresh.Record(0).length;
    }
    // An element may have a different index in each document, so both are carried.
    struct Pair {
        ElementIndex kept;
        ElementIndex fresh;
    };
    std::vector<Pair> stack{{0, 0}};
    std::size_t seen = 0;
    while (!stack.empty()) {
        const Pair parent = stack.back();
        stack.pop_back();
        ElementIndex a = kept.Record(parent.kept).firstChild;
        ElementIndex b = fresh.Record(parent.fresh).firstChild;
        ElementIndex previousA = 0;
        std::vector<Pair> children;
        while (a != 0 || b != 0) {
            if (a == 0 || b == 0) {
                return IndexDetail::Describe() << "children of " << parent.fresh << " differ in number";
            }
            const ElementRecord& ra = kept.Record(a);
            const ElementRecord& rb = fresh.Record(b);
            if (ra.start != rb.start || ra.length != rb.length || ra.tagLengths != rb.tagLengths ||
                ra.levelAndFlags != rb.levelAndFlags) {
                return IndexDetail::Describe()
                       << "element " << b << " differs: start " << ra.start << "/" << rb.start << " length "
                       << ra.length << "/" << rb.length << " tags " << ra.tagLengths << "/" << rb.tagLengths
                       << " level " << ra.levelAndFlags << "/" << rb.levelAndFlags << "\n"
                       << kept.Text();
            }
            if (ra.parent != parent.kept) {
                return IndexDetail::Describe() << "element " << a << " has a wrong parent";
            }
            // The first child is passed over, since its prev holds the last sibling; that link is
            // checked after the loop. An only child is its own prev.
            if (previousA != 0 && ra.prev != previousA) {
                return IndexDetail::Describe() << "element " << a << " has a wrong prev";
            }
            children.push_back({a, b});
            previousA = a;
            a = ra.next;
            b = rb.next;
        }
        if (!children.empty() && kept.Record(children.front().kept).prev != previousA) {
            return IndexDetail::Describe() << "first child of " << parent.kept << " does not know the last";
        }
        seen += children.size();
        stack.insert(stack.end(), children.begin(), children.end());
    }
    // Record 0 is not counted in seen, hence the added 1: for a root with one child NextFree is 3
    // and seen is 2.
    if (seen + 1 != static_cast<std::size_t>(fresh.NextFree())) {
        return IndexDetail::Describe()
               << "the parse indexes " << fresh.NextFree() - 1 << " elements, " << seen << " are linked";
    }
    return {};
}
