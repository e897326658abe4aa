#pragma once

#include "IndexDifference.h"
#include "xml/XmlDoc.h"

#include <gtest/gtest.h>

#include <string>

// Whether the records a document kept up to date are exactly those a fresh parse of its text gives.
inline testing::AssertionResult IndexMatchesReparse(const XmlDoc& kept) {
    const std::string difference = IndexDifference(kept);
    if (difference.empty()) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << difference;
}
