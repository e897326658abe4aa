#pragma once

#include "XmlDoc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Whether the records a document kept up to date are exactly those a fresh parse of its text gives:
// the same elements in document order with the same words, the same links between them.
inline testing::AssertionResult IndexMatchesReparse(const XmlDoc& kept) {
    XmlDoc fresh;
    fresh.SetFlags(kept.Flags());
    fresh.SetText(kept.Text());
    if (kept.Record(0).length != fresh.Record(0).length) {
        return testing::AssertionFailure()
               << "document length " << kept.Record(0).length << " vs " << fresh.Record(0).length;
    }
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
                return testing::AssertionFailure() << "children of " << parent.fresh << " differ in number";
            }
            const ElementRecord& ra = kept.Record(a);
            const ElementRecord& rb = fresh.Record(b);
            if (ra.start != rb.start || ra.length != rb.length || ra.tagLengths != rb.tagLengths ||
                ra.levelAndFlags != rb.levelAndFlags) {
                return testing::AssertionFailure()
                       << "element " << b << " differs: start " << ra.start << "/" << rb.start << " length "
                       << ra.length << "/" << rb.length << " tags " << ra.tagLengths << "/" << rb.tagLengths
                       << " level " << ra.levelAndFlags << "/" << rb.levelAndFlags << "\n"
                       << kept.Text();
            }
            if (ra.parent != parent.kept) {
                return testing::AssertionFailure() << "element " << a << " has a wrong parent";
            }
            if (previousA != 0 && ra.prev != previousA) {
                return testing::AssertionFailure() << "element " << a << " has a wrong prev";
            }
            children.push_back({a, b});
            previousA = a;
            a = ra.next;
            b = rb.next;
        }
        if (!children.empty() && kept.Record(children.front().kept).prev != previousA) {
            return testing::AssertionFailure()
                   << "first child of " << parent.kept << " does not know the last";
        }
        seen += children.size();
        stack.insert(stack.end(), children.begin(), children.end());
    }
    if (seen + 1 != static_cast<std::size_t>(fresh.NextFree())) {
        return testing::AssertionFailure()
               << "the parse indexes " << fresh.NextFree() - 1 << " elements, " << seen << " are linked";
    }
    return testing::AssertionSuccess();
}
