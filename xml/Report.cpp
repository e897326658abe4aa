/*
 * Adds one entry to a report that is itself markup: the text is parsed into a document of its own,
 * an element is appended or an existing one found, attributes are set on it, and the result
 * replaces the report.
 */
#include "xml/XmlDoc.h"

#include <string>

void XmlDoc::AddReportEntry(std::string& report, std::string_view name, std::optional<std::string_view> text,
                            std::uint32_t bits, std::int64_t number, std::int64_t number2) {
    // Tested before adding, so the last entry may carry the report past the limit.
    if (report.size() > ReportLimit) {
        return;
    }
    XmlDoc entries;
    entries.SetText(report);
    if ((bits & ReportBits::Update) != 0) {
        if (!entries.FindSibling(std::string(name).c_str())) {
            return;
        }
    } else {
        entries.AppendElement(std::string(name).c_str(), nullptr, AddFlags::NoLineBreak);
    }
    const ElementIndex entry = entries.CurrentIndex();
    if (text) {
        const char* attribute = (bits & ReportBits::Type) != 0       ? "type"
                                : (bits & ReportBits::Encoding) != 0 ? "encoding"
                                : (bits & ReportBits::Message) != 0  ? "msg"
                                                                     : "tagname";
        entries.WriteAttribute(entry, attribute, std::string(*text).c_str(), 0);
    }
    // Here -1 means no number. An unended start tag at 10 that is closed at 40 gets offset 10 and
    // offset2 40.
    if (number != -1) {
        const char* attribute = (bits & ReportBits::Number) != 0   ? "n"
                                : (bits & ReportBits::Count) != 0  ? "count"
                                : (bits & ReportBits::Length) != 0 ? "length"
                                                                   : "offset";
        entries.WriteAttribute(entry, attribute, std::to_string(number).c_str(), 0);
    }
    if (number2 != -1) {
        entries.WriteAttribute(entry, "offset2", std::to_string(number2).c_str(), 0);
    }
    report = entries.Text();
}
