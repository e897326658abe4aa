// Arbitrary text through the parser, then every element walked with the cursor, its name and
// attributes read, and one element and one attribute written. The first byte of an input chooses
// the code page and the document flags, so that double-byte stepping is exercised too.

#include "CodePage.h"
#include "xml/XmlDoc.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void CheckIndex(const XmlDoc& doc) {
    const std::size_t size = doc.Text().size();
    Check(doc.Record(0).length == size);
    for (ElementIndex index = 1; index < doc.NextFree(); ++index) {
        const ElementRecord& record = doc.Record(index);
        Check(std::size_t{record.start} + record.length <= size);
        Check(record.StartTagLength() <= record.length);
        Check(record.parent >= 0 && record.parent < doc.NextFree() && record.parent != index);
        Check(record.next >= 0 && record.next < doc.NextFree());
        Check(record.prev > 0 && record.prev < doc.NextFree());
        Check(doc.Text()[record.start] == '<');
    }
}

// Every element once, in document order; a cycle in the links would visit more.
void Walk(XmlDoc& doc, std::string_view given) {
    const std::string givenName(given);
    ElementIndex visits = 0;
    while (true) {
        if (doc.FindSibling(nullptr)) {
            Check(++visits < doc.NextFree());
            const ElementIndex current = doc.CurrentIndex();
            const std::string_view name = doc.ElementName(current);
            Check(!name.empty());
            for (const char* attribute : {"a", "Path", "Name", givenName.c_str()}) {
                (void)doc.ReadAttribute(current, attribute);
            }
            doc.Enter();
        } else if (!doc.Leave()) {
            break;
        }
    }
    Check(visits == doc.NextFree() - 1);
    doc.RewindLevel();
    while (doc.Leave()) {
    }
    doc.RewindLevel();
    (void)doc.FindSibling(givenName.c_str());
    (void)doc.FindChild(givenName.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t choice = data[0];
    Text::SetAnsiCodePage((choice & 1) != 0 ? 949 : 1252);
    std::uint32_t flags = 0;
    if ((choice & 2) != 0) {
        flags |= DocFlags::CaseBlind;
    }
    if ((choice & 4) != 0) {
        flags |= (choice & 8) != 0 ? DocFlags::SpaceCollapse : DocFlags::SpaceTrim;
    }
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    // A short given name from the input's end, for searches and attribute names.
    const std::string_view given =
        input.substr(input.size() - std::min<std::size_t>(input.size(), choice >> 4));

    XmlDoc doc;
    doc.SetFlags(flags);
    doc.SetText(input);
    CheckIndex(doc);
    Walk(doc, given);

    if (doc.FindSibling(nullptr) && doc.Enter()) {
        // Values are passed as C strings: a zero byte ends them.
        const std::string value(std::string(given).c_str());
        if (doc.AppendElement("n", nullptr, 0) &&
            doc.WriteAttribute(doc.CurrentIndex(), "v", value.c_str(), 0)) {
            Check(doc.ReadAttribute(doc.CurrentIndex(), "v") ==
                  XmlDoc::DecodeReferences(XmlDoc::EscapeForMarkup(value, true, false), flags));
        }
        CheckIndex(doc);
    }
    (void)XmlDoc::DecodeReferences(input, flags);
    return 0;
}
