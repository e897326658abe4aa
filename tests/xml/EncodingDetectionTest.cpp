/*
 * Checks which encoding name is found in the raw bytes of a file, from an XML declaration or from
 * an HTML meta tag. Each case is a complete input with the name expected.
 */
#include "EncodingDetection.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EncodingDetectionTest, FindsTheDeclaredEncoding) {
    struct Case {
        std::string bytes;
        // Spelled as in the bytes, since the letter case is kept; empty when no encoding is found.
        std::string encoding;
    };
    // Keywords match in either letter case. The declaration has to be complete and named xml
    // exactly, so xml-stylesheet does not count. A meta tag without http-equiv is passed over and
    // the search goes on to the next, while one directly under html, after head has closed, gives
    // nothing.
    const Case cases[] = {
        {R"(<?xml version="1.0" encoding="euc-kr"?><a/>)", "euc-kr"},
        {R"(<?XML version='1.0' encoding='Shift_JIS'?>)", "Shift_JIS"},
        {R"(<?xml version="1.0" ENCODING="koi8-r"?>)", "koi8-r"},
        {R"(<?xml version="1.0"?><a/>)", ""},
        {R"( <?xml version="1.0" encoding="euc-kr"?><a/>)", ""}, // only a declaration at offset 0
        {R"(<?xml-stylesheet encoding="big5"?><a/>)", ""},
        {R"(<?xml version="1.0" encoding="UTF-8")", ""}, // cut off
        {"<a encoding=\"big5\"/>", ""},
        {"", ""},
        // HTML: the charset of the first meta tag with http-equiv Content-Type inside html.
        {R"(<html><head><meta http-equiv="Content-Type" content="text/html; charset=euc-kr"></head>)",
         "euc-kr"},
        {R"(<HTML><HEAD><META HTTP-EQUIV="content-type" CONTENT="text/html;charset=UTF-8">)", "UTF-8"},
        {R"(<!-- a --><html><head><meta charset="x"><meta http-equiv="Content-Type" content="charset = big5">)",
         "big5"},
        {R"(text<html><body><meta http-equiv="Content-Type" content="text/html; charset=koi8-r">)", "koi8-r"},
        {R"(<html><head><meta http-equiv="Content-Type" content="text/html"></head>)", ""},
        {R"(<html><head></head><meta http-equiv="Content-Type" content="text/html; charset=big5">)", ""},
        {R"(<root><meta http-equiv="Content-Type" content="text/html; charset=big5"/></root>)", ""},
        {R"(<html><head><1 meta http-equiv="Content-Type" content="charset=big5">)", ""}, // broken markup
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Encoding::DetectEncoding(c.bytes), c.encoding) << c.bytes;
    }
}

} // namespace
