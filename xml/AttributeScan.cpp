#include "AttributeScan.h"

#include "CharScan.h"
#include "NameMatch.h"

namespace AttributeScan {

namespace {

struct Token {
    std::size_t begin;
    std::size_t end;
    std::size_t next; // where the following token's whitespace begins
    bool quoted;

    bool Is(std::string_view text, char c) const { return !quoted && end - begin == 1 && text[begin] == c; }
};

} // namespace

Location Find(std::string_view text, std::size_t tagStart, std::size_t limit, std::string_view name,
              bool caseBlind) {
    const std::string_view tag = text.substr(0, limit);
    const CharScan::LeadBytes& lead = CharScan::LeadBytes::OfAnsiCodePage();
    Location result;
    std::size_t pos = tagStart + 1;
    std::size_t lastTokenEnd = pos;
    bool first = true;
    bool valueNext = false;
    bool remembered = false;
    bool unclosedQuote = false;
    bool strayQuote = false;
    Token pending{};

    const auto nameOnly = [&](const Token& token) {
        result.kind = Location::Kind::NameOnly;
        result.valueBegin = token.begin;
        result.valueEnd = token.end;
        result.replaceBegin = result.replaceEnd = token.end;
        return result;
    };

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
        if (token.Is(tag, '/') || token.Is(tag, '>') || token.Is(tag, '?')) {
            break;
        }
        lastTokenEnd = token.next;
        if (valueNext) {
            valueNext = false;
            if (remembered) {
                result.kind = Location::Kind::Value;
                result.valueBegin = token.begin;
                result.valueEnd = token.end;
                result.quoted = token.quoted;
                result.replaceBegin = token.quoted ? token.begin - 1 : token.begin;
                result.replaceEnd = token.next;
                return result;
            }
            continue;
        }
        if (token.Is(tag, '=')) {
            valueNext = true;
            continue;
        }
        if (token.quoted) {
            if (remembered) {
                return nameOnly(pending);
            }
            strayQuote = true;
            continue;
        }
        if (remembered) {
            return nameOnly(pending);
        }
        if (NameMatch::Matches(tag.substr(token.begin, token.end - token.begin), name, caseBlind)) {
            remembered = true;
            pending = token;
        }
    }
    if (remembered) {
        return nameOnly(pending);
    }
    result.replaceBegin = result.replaceEnd = lastTokenEnd;
    result.appendUnsafe = valueNext || unclosedQuote || strayQuote;
    return result;
}

} // namespace AttributeScan
