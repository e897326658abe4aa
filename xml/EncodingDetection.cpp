/*
 * Finds the encoding a text declares by walking its nodes from the start until one settles the
 * answer. NodeScanner delivers the nodes and DetectEncoding judges them: a leading XML declaration
 * by its encoding attribute, a meta element by its content, which CharsetOf searches as tokens.
 * The helpers pass views into the caller's bytes and the result is a copy, so the bytes need to
 * last only for the call.
 */
#include "EncodingDetection.h"

#include "AttributeScan.h"
#include "CharScan.h"
#include "NameMatch.h"
#include "NodeScanner.h"

#include <vector>

namespace Encoding {

namespace {

bool IsName(std::string_view nameInText, std::string_view wanted) {
    return NameMatch::Matches(nameInText, wanted, true);
}

// The raw value of an attribute of the tag at [start, limit); empty when it is absent.
std::string_view RawAttribute(std::string_view text, std::size_t tagStart, std::size_t limit,
                              std::string_view name) {
    const auto found = AttributeScan::Find(text, tagStart, limit, name, true);
    if (found.kind == AttributeScan::Location::Kind::Absent) {
        return {};
    }
    return text.substr(found.valueBegin, found.valueEnd - found.valueBegin);
}

// The target of the processing instruction that starts at start ("<?" and then the target).
std::string_view ProcessingTarget(std::string_view text, std::size_t start, std::size_t end) {
    const std::string_view node = text.substr(0, end);
    const CharScan::LeadBytes& lead = CharScan::LeadBytes::OfAnsiCodePage();
    const std::size_t begin = start + 2;
    std::size_t stop = CharScan::FindIn(node, begin, CharScan::NameEnd, lead);
    return node.substr(begin, stop - begin);
}

// Tokens as element names are read: runs up to whitespace or a name-end character, which is a token
// of its own.
std::vector<std::string_view> Tokens(std::string_view text) {
    const CharScan::LeadBytes& lead = CharScan::LeadBytes::OfAnsiCodePage();
    std::vector<std::string_view> tokens;
    std::size_t pos = 0;
    while ((pos = CharScan::SkipWhitespace(text, pos)) < text.size()) {
        std::size_t end = CharScan::FindIn(text, pos, CharScan::NameEnd, lead);
        // A name-end character at pos leaves an empty run; stepping over that one character makes
        // it the token, and without the step pos would never advance.
        if (end == pos) {
            end = lead.Next(text, pos);
        }
        tokens.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return tokens;
}

// Gives the token after "charset" and "=", so "charset = x" yields "x"; content that ends at the
// "=" has no third token and yields nothing.
std::string CharsetOf(std::string_view content) {
    const auto tokens = Tokens(content);
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (IsName(tokens[i], "charset") && tokens[i + 1] == "=") {
            return std::string(tokens[i + 2]);
        }
    }
    return {};
}

} // namespace

std::string DetectEncoding(std::string_view bytes) {
    NodeScanner scanner(bytes);
    bool insideHtml = false;
    while (true) {
        const ScanKind kind = scanner.Next();
        const std::size_t start = scanner.Start();
        const std::size_t end = start + scanner.Length();
        switch (kind) {
        case ScanKind::BadNode:
        case ScanKind::EndOfText:
            return {};
        case ScanKind::ProcessingInstruction:
            // Only a declaration at offset 0 counts. It settles the answer even without an
            // encoding attribute: the result is then empty and no meta tag is looked for.
            if (start == 0 && IsName(ProcessingTarget(bytes, start, end), "xml")) {
                return std::string(RawAttribute(bytes, start + 1, end, "encoding"));
            }
            break;
        case ScanKind::EndTag:
            if (IsName(scanner.Name(), "head")) {
                return {};
            }
            break;
        case ScanKind::Element:
            if (!insideHtml) {
                // The first element has to be html, so other documents are given up at their root.
                if (!IsName(scanner.Name(), "html")) {
                    return {};
                }
                insideHtml = true;
            } else if (IsName(scanner.Name(), "meta") &&
                       IsName(RawAttribute(bytes, start, end, "http-equiv"), "Content-Type")) {
                return CharsetOf(RawAttribute(bytes, start, end, "content"));
            }
            break;
        default:
            break;
        }
    }
}

} // namespace Encoding
