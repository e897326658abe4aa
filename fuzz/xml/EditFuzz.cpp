// Random AppendElement and WriteAttribute edits, with cursor moves between them, on a parsed
// document: after every edit the index the document kept must be the one a fresh parse of its text
// gives, and a written attribute must read back as its escaped form decodes. The first byte picks
// the ANSI code page (1252 or 949) and the document flags, the next two the length of the document;
// the rest is the script of edits.

#include "CodePage.h"
#include "IndexDifference.h"
#include "xml/XmlDoc.h"

#include <array>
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

// Reads the script one byte at a time; past its end every byte is zero.
class Script {
public:
    explicit Script(std::string_view bytes) : m_bytes(bytes) {}

    bool AtEnd() const { return m_pos >= m_bytes.size(); }
    unsigned char Byte() { return AtEnd() ? 0 : static_cast<unsigned char>(m_bytes[m_pos++]); }

    // A value of up to 63 bytes; values are C strings, so a zero byte ends it.
    std::string Value() {
        const std::size_t length = Byte() & 0x3F;
        const std::string_view taken = m_bytes.substr(std::min(m_pos, m_bytes.size()), length);
        m_pos += taken.size();
        return std::string(taken.substr(0, taken.find('\0')));
    }

    const char* Name() {
        static constexpr std::array names = {"a",    "b",   "ShortCut", "Path",
                                             "Name", "x:y", "item-1",   "\xB0\xA1"};
        return names[Byte() % names.size()];
    }

private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

// Not StartTagOnly: an element written as a start tag alone is unended, and a parse takes what
// follows it at the top level for its content, where the index has its siblings.
constexpr std::uint32_t kElementFlags[] = {
    0,
    AddFlags::AsChild,
    AddFlags::InsertBefore,
    AddFlags::NoLineBreak,
    AddFlags::SpaceBeforeSlash,
    AddFlags::AsChild | AddFlags::NoLineBreak,
    AddFlags::InsertBefore | AddFlags::AsChild,
};

constexpr std::uint32_t kValueFlags[] = {0, AddFlags::AsCData, AddFlags::KeepReferences,
                                         AddFlags::NoLineBreak, AddFlags::AsChild | AddFlags::KeepReferences};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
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
    const std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
    const std::size_t textLength = std::min<std::size_t>(rest.size(), data[1] | std::size_t{data[2]} << 8);

    XmlDoc doc;
    doc.SetFlags(flags);
    doc.SetText(rest.substr(0, textLength));
    // The edits keep an index; only a document that parsed whole has one to keep.
    if (!doc.ParseSucceeded()) {
        return 0;
    }
    Script script(rest.substr(textLength));
    for (int step = 0; step < 64 && !script.AtEnd(); ++step) {
        bool edited = false;
        switch (script.Byte() % 8) {
        case 0:
            (void)doc.FindSibling(nullptr);
            break;
        case 1:
            (void)doc.Enter();
            break;
        case 2:
            (void)doc.Leave();
            break;
        case 3:
            doc.RewindLevel();
            break;
        case 4: {
            const char* name = script.Name();
            const std::uint32_t add = kElementFlags[script.Byte() % std::size(kElementFlags)];
            edited = doc.AppendElement(name, nullptr, add);
            break;
        }
        case 5: {
            const char* name = script.Name();
            const std::uint32_t add = kValueFlags[script.Byte() % std::size(kValueFlags)];
            const std::string value = script.Value();
            edited = doc.AppendElement(name, value.c_str(), add);
            break;
        }
        default: {
            const char* name = script.Name();
            const bool keep = (script.Byte() & 1) != 0;
            const std::string value = script.Value();
            const ElementIndex current = doc.CurrentIndex();
            edited = doc.WriteAttribute(current, name, value.c_str(), keep ? AddFlags::KeepReferences : 0);
            if (edited) {
                Check(doc.ReadAttribute(current, name) ==
                      XmlDoc::DecodeReferences(XmlDoc::EscapeForMarkup(value, true, keep), flags));
            }
            break;
        }
        }
        if (edited) {
            Check(IndexDifference(doc).empty());
        }
    }
    return 0;
}
