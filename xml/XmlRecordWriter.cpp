#include "xml/XmlRecordWriter.h"

#include "CharScan.h"
#include "TextConversion.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Pieces of about this many bytes are converted and written one after the other, so that a large
// document needs no second and third copy of itself.
constexpr std::size_t kPieceBytes = 1 << 20;
// No character of an ANSI code page takes more than three bytes in UTF-8.
constexpr std::size_t kUtf8BytesPerByte = 3;

// Text in the ANSI code page, in UTF-8, written into buffer (which only ever grows); empty on failure.
// lossless becomes false when bytes that are no character of the code page had to be replaced, or a
// character was written as a similar one.
std::string_view ToUtf8(std::string_view text, std::string& buffer, bool& lossless) {
    buffer.resize(std::max(buffer.size(), text.size() * kUtf8BytesPerByte));
    const auto written = Encoding::ConvertText("", "UTF-8", text.data(), static_cast<int>(text.size()),
                                               buffer.data(), static_cast<int>(buffer.size()));
    lossless = lossless && !written.usedDefault && !written.inexact;
    return std::string_view(buffer).substr(0, static_cast<std::size_t>(written.length));
}

// Every LF reaches the file as CR LF, as the file format has always had it from a stream in text
// mode: the CR LF line ends of the document become CR CR LF. Written into buffer, which only ever
// grows and has room for every byte being an LF.
std::string_view WithTextModeLineEnds(std::string_view bytes, std::string& buffer) {
    buffer.resize(std::max(buffer.size(), 2 * bytes.size()));
    char* const begin = buffer.data();
    char* at = begin;
    const char* pos = bytes.data();
    const char* const end = pos + bytes.size();
    while (const void* found = std::memchr(pos, '\n', static_cast<std::size_t>(end - pos))) {
        const char* const lineEnd = static_cast<const char*>(found);
        at = std::copy(pos, lineEnd, at);
        *at++ = '\r';
        *at++ = '\n';
        pos = lineEnd + 1;
    }
    at = std::copy(pos, end, at);
    return std::string_view(begin, static_cast<std::size_t>(at - begin));
}

// A name that the start tag's reading takes back as the very bytes written, and that matches no other
// such name: letters, digits and "_", ":", ".", "-".
bool IsPlainName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (!((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' ||
              b == ':' || b == '.' || b == '-')) {
            return false;
        }
    }
    return true;
}

} // namespace

void XmlRecordWriter::PutHeldFields() const {
    if (m_heldLength != 0) {
        // Always fits: each field was measured against the room when it was held back.
        m_doc.InsertNewAttributes(m_doc.CurrentIndex(),
                                  std::string_view(m_heldFields).substr(0, m_heldLength));
        m_heldLength = 0;
    }
}

bool XmlRecordWriter::Open(const char* path, const char* root) {
    PutHeldFields();
    const bool opened = m_file.Open(path);
    m_doc.AppendElement(root, nullptr, 0);
    if (m_doc.CurrentNodeKind() == NodeKind::Element && m_doc.CurrentIndex() != 0) {
        m_doc.Enter();
    }
    return opened;
}

bool XmlRecordWriter::AddRecord(const char* name) {
    PutHeldFields();
    const bool added = m_doc.AppendElement(name, nullptr, 0);
    // An element of a plain name is one WriteAttribute writes on.
    m_freshRecord = added && IsPlainName(name != nullptr ? name : "");
    m_fieldNames.clear();
    return added;
}

bool XmlRecordWriter::SetField(const char* name, const char* value) {
    const std::string_view nameText = name != nullptr ? name : "";
    const std::string_view valueText = value != nullptr ? value : "";
    if (m_freshRecord && IsPlainName(nameText) && (m_doc.Flags() & DocFlags::CaseBlind) == 0 &&
        std::find(m_fieldNames.begin(), m_fieldNames.end(), nameText) == m_fieldNames.end()) {
        if (value == nullptr) {
            return false;
        }
        const std::size_t room = m_heldLength + XmlDoc::NewAttributeTextBound(nameText, valueText);
        if (m_heldFields.size() < room) {
            m_heldFields.resize(std::max(room, 2 * m_heldFields.size()));
        }
        char* const held = m_heldFields.data();
        bool cutLead = false;
        const std::size_t length = static_cast<std::size_t>(
            XmlDoc::WriteNewAttributeText(nameText, valueText, held + m_heldLength, cutLead) - held);
        if (cutLead) {
            m_lossless = false;
        }
        if (length > m_doc.StartTagRoom(m_doc.CurrentIndex())) {
            return false; // refused, as WriteAttribute refuses it
        }
        m_heldLength = length;
        m_fieldNames.emplace_back(nameText);
        return true;
    }
    if (CharScan::LeadBytes::OfAnsiCodePage().EndsInCutLead(valueText)) {
        m_lossless = false;
    }
    PutHeldFields();
    m_freshRecord = false;
    return m_doc.WriteAttribute(m_doc.CurrentIndex(), name, value, 0);
}

bool XmlRecordWriter::Close() {
    if (m_closed) {
        return m_saved;
    }
    m_closed = true;
    PutHeldFields();
    if (!m_file.IsOpen()) {
        return false;
    }
    std::string lines;
    m_file.Write(WithTextModeLineEnds(kDeclaration, lines));
    // Pieces end after an LF, which is never the trail byte of a double-byte character.
    const std::string_view text = m_doc.Text();
    std::string buffer;
    for (std::size_t pos = 0, end = 0; pos < text.size(); pos = end) {
        end = text.find('\n', std::min(text.size(), pos + kPieceBytes) - 1);
        end = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view utf8 = ToUtf8(text.substr(pos, end - pos), buffer, m_lossless);
        if (utf8.empty()) {
            return false; // the file keeps its old content
        }
        m_file.Write(WithTextModeLineEnds(utf8, lines));
    }
    m_saved = m_file.Commit() && m_lossless;
    return m_saved;
}
