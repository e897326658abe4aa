#pragma once

#include "CharScan.h"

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
    // A value written here would not read back, or would change what a parse makes of the tag.
    // Absent: the tag ends in a quote that never closes or in an "=" without its value, or holds a
    // quoted token where no value is (a parse reads quotes only after "="). Value and NameOnly: such a
    // quoted token comes before it, so a parse may pair the quotes around it otherwise, and the quotes
    // a new value brings would pair them anew.
    bool writeUnsafe = false;
};

// What a reading of a whole tag found about its end.
struct TagEnd {
    std::size_t lastTokenEnd = 0; // the end of the tag's last token: where a new attribute goes
    bool appendUnsafe = false;    // as Location::writeUnsafe for Absent
};

// Reads the tokens of the tag that begins at tagStart (its "<") and ends before limit, once, and
// calls visit(name, location) for every attribute in the order written, until visit returns false
// (the end is then not read: the result tells nothing).
template <typename Visit>
TagEnd Scan(std::string_view text, std::size_t tagStart, std::size_t limit, Visit&& visit);

// The attribute named name; the first occurrence wins.
Location Find(std::string_view text, std::size_t tagStart, std::size_t limit, std::string_view name,
              bool caseBlind);

// Defined here, so that a reader that visits every attribute of every record can inline it.

namespace Detail {

struct Token {
    std::size_t begin;
    std::size_t end;
    std::size_t next; // where the following token's whitespace begins
    bool quoted;

    bool Is(std::string_view text, char c) const { return !quoted && end - begin == 1 && text[begin] == c; }
    bool Ends(std::string_view text) const { return Is(text, '/') || Is(text, '>') || Is(text, '?'); }
};

// CharScan::AttributeNameEnd, for a search many bytes at a time.
inline constexpr CharScan::Delimiters<8> AttributeNameEnds{{' ', '\t', '\n', '\r', '/', '=', '>', '?'}};

// Whether a token that begins with c is anything but an attribute name: a quote, "=", or what ends
// the tag.
inline bool OpensNoRegularAttribute(char c) {
    return c == '"' || c == '\'' || c == '=' || c == '/' || c == '>' || c == '?';
}

inline Location NameOnly(const Token& name, bool afterStrayQuote) {
    Location result;
    result.kind = Location::Kind::NameOnly;
    result.writeUnsafe = afterStrayQuote;
    result.valueBegin = name.begin;
    result.valueEnd = name.end;
    result.replaceBegin = result.replaceEnd = name.end;
    return result;
}

inline Location Value(const Token& value, bool afterStrayQuote) {
    Location result;
    result.kind = Location::Kind::Value;
    result.writeUnsafe = afterStrayQuote;
    result.valueBegin = value.begin;
    result.valueEnd = value.end;
    result.quoted = value.quoted;
    result.replaceBegin = value.quoted ? value.begin - 1 : value.begin;
    result.replaceEnd = value.next;
    return result;
}

} // namespace Detail

template <typename Visit>
TagEnd Scan(std::string_view text, std::size_t tagStart, std::size_t limit, Visit&& visit) {
    using Detail::Token;
    const std::string_view tag = text.substr(0, limit);
    const CharScan::LeadBytes& lead = CharScan::LeadBytes::OfAnsiCodePage();
    std::size_t pos = tagStart + 1;
    std::size_t lastTokenEnd = pos;
    bool first = true;
    bool valueNext = false;
    bool unclosedQuote = false;
    bool strayQuote = false;
    // A name read and not yet told: what follows it decides whether it has a value.
    bool pending = false;
    Token name{};
    const auto tell = [&](const Location& location) {
        pending = false;
        return visit(tag.substr(name.begin, name.end - name.begin), location);
    };

    // Tags as writers write them: a tag name, then attributes each a name, "=" and a quoted value,
    // with no whitespace around the "=". These are read here with fewer questions per token; the
    // first token of any other form, and everything after it, is left to the full reading below,
    // which then stands where it would stand after reading the same tokens itself.
    pos = CharScan::SkipWhitespace(tag, pos);
    if (pos < tag.size() && tag[pos] != '"' && tag[pos] != '\'') {
        const std::size_t end = CharScan::FindIn(tag, pos, CharScan::AttributeNameEnd, lead);
        if (end > pos) {
            first = false;
            pos = lastTokenEnd = end;
            while (true) {
                const std::size_t begin = CharScan::SkipWhitespace(tag, pos);
                if (begin >= tag.size() || Detail::OpensNoRegularAttribute(tag[begin])) {
                    break;
                }
                const std::size_t nameEnd = CharScan::Find(tag, begin, Detail::AttributeNameEnds, lead);
                if (nameEnd + 1 >= tag.size() || tag[nameEnd] != '=' ||
                    (tag[nameEnd + 1] != '"' && tag[nameEnd + 1] != '\'')) {
                    break;
                }
                const std::size_t close = CharScan::FindByte(tag, nameEnd + 2, tag[nameEnd + 1], lead);
                if (close == tag.size()) {
                    break;
                }
                pos = lastTokenEnd = close + 1;
                name = {begin, nameEnd, nameEnd, false};
                if (!tell(Detail::Value({nameEnd + 2, close, close + 1, true}, false))) {
                    return {};
                }
            }
        }
    }

    while (true) {
        pos = CharScan::SkipWhitespace(tag, pos);
        if (pos >= tag.size()) {
            break;
        }
        Token token{};
        const char c = tag[pos];
        if (c == '"' || c == '\'') {
            const std::size_t close = CharScan::FindByte(tag, pos + 1, c, lead);
            token = {pos + 1, close, close < tag.size() ? close + 1 : close, true};
            unclosedQuote = close == tag.size();
        } else {
            std::size_t end = CharScan::FindIn(
                tag, pos, valueNext ? CharScan::UnquotedValueEnd : CharScan::AttributeNameEnd, lead);
            if (end == pos) {
                end = lead.Next(tag, pos);
            }
            token = {pos, end, end, false};
        }
        pos = token.next;
        if (first) {
            first = false;
            lastTokenEnd = token.next;
            continue;
        }
        if (token.Ends(tag)) {
            break;
        }
        lastTokenEnd = token.next;
        if (valueNext) {
            valueNext = false;
            if (pending && !tell(Detail::Value(token, strayQuote))) {
                return {};
            }
            continue;
        }
        if (token.Is(tag, '=')) {
            valueNext = true;
            continue;
        }
        if (pending && !tell(Detail::NameOnly(name, strayQuote))) {
            return {};
        }
        if (token.quoted) {
            // A parse reads quotes only after "=": this one is no value.
            strayQuote = true;
        } else {
            pending = true;
            name = token;
        }
    }
    if (pending && !tell(Detail::NameOnly(name, strayQuote))) {
        return {};
    }
    // An attribute written at the end would not read back as one, or would change what a parse
    // makes of the tag, after a quote that never closes, an "=" without its value, or a stray quote.
    return {lastTokenEnd, valueNext || unclosedQuote || strayQuote};
}

} // namespace AttributeScan
