#pragma once

#include <cstddef>
#include <string_view>

namespace AttributeScan {

// Where an attribute of a start tag lies, as its reading rules find it.
struct Location {
    enum class Kind {
        Absent,   // not there; insertAt is the end of the tag's last token
        Value,    // a value token: [valueBegin, valueEnd), between its quotes when quoted
        NameOnly, // written without a value; it reads as its own name [valueBegin, valueEnd)
    };
    Kind kind = Kind::Absent;
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
    bool quoted = false;
    // Value: the span that a new value replaces (quotes included). Absent: where a new attribute goes.
    std::size_t replaceBegin = 0;
    std::size_t replaceEnd = 0;
    // Absent: an attribute written at the end would not read back as one, or would change what a
    // parse makes of the tag: the tag ends in a quote that never closes or in an "=" without its
    // value, or holds a quoted token where no value is (a parse reads quotes only after "=").
    bool appendUnsafe = false;
};

// Reads the tokens of the tag that begins at tagStart (its "<") and ends before limit, and finds the
// attribute named name; the first occurrence wins.
Location Find(std::string_view text, std::size_t tagStart, std::size_t limit, std::string_view name,
              bool caseBlind);

} // namespace AttributeScan
