#pragma once

// The general document both XML benchmarks parse: not a catalogue, but what other programs keep.

#include <string>

// About 10 MB of nested sections with comments, CDATA, text and attributes.
inline std::string GeneralDocument() {
    std::string text =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE library [<!ENTITY pub \"Publisher\">]>\n<library>\n";
    for (int i = 0; text.size() < 10'000'000; ++i) {
        const std::string n = std::to_string(i);
        text += "  <!-- shelf " + n + " -->\n  <shelf id=\"s" + n + "\" room='north'>\n";
        for (int j = 0; j < 8; ++j) {
            text +=
                "    <book isbn=\"978-" + n + "-" + std::to_string(j) +
                "\" lang=\"ko\">\n      <title>Caf\xC3\xA9 &amp; \xEC\x84\x9C\xEC\xA0\x90 " + n +
                "</title>\n      <author><first>Min</first><last>Kim</last></author>\n"
                "      <summary>A long summary of the book, with several sentences of plain text in it. It "
                "goes on for a while so that text runs are long, as in real documents.</summary>\n"
                "      <code><![CDATA[if (a < b && c > d) { return \"x\"; }]]></code>\n"
                "      <empty/>\n    </book>\n";
        }
        text += "  </shelf>\n";
    }
    text += "</library>\n";
    return text;
}
