/*
 * Looks up one attribute by running Scan with a visitor that stops at the first matching name.
 */
#include "AttributeScan.h"

#include "NameMatch.h"

namespace AttributeScan {

Location Find(std::string_view text, std::size_t tagStart, std::size_t limit, std::string_view name,
              bool caseBlind) {
    Location result;
    bool found = false;
    const TagEnd end = Scan(text, tagStart, limit, [&](std::string_view written, const Location& at) {
        if (!NameMatch::Matches(written, name, caseBlind)) {
            return true;
        }
        result = at;
        found = true;
        return false;
    });
    // After a match Scan returns a default TagEnd, so end counts only when the tag was read
    // through without one.
    if (!found) {
        result.replaceBegin = result.replaceEnd = end.lastTokenEnd;
        result.writeUnsafe = end.appendUnsafe;
    }
    return result;
}

} // namespace AttributeScan
