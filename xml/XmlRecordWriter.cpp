#include "xml/XmlRecordWriter.h"

#include "CharScan.h"
#include "TextConversion.h"

#include <algorithm>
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
// mode: the CR LF line ends of the document become CR CR LF.
void WithTextModeLineEnds(std::string_view bytes, std::string& out) {
    out.clear();
    out.reserve(bytes.size() + static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
    std::size_t pos = 0;
    for (std::size_t end; (end = bytes.find('\n', pos)) != std::string_view::npos; pos = end + 1) {
        out.append(bytes.substr(pos, end - pos));
        out += "\r\n";
    }
    out.append(bytes.substr(pos));
}

// A name that the start tag's reading takes back as the very bytes written, and that matches no other
// such name: letters, digits and "_", ":", ".", "-".
bool IsPlainName(const char* name) {
    if (name == nullptr || *name == '\0') {
        return false;
    }
    for (const char* c = name; *c != '\0'; ++c) {
        const auto b = static_cast<unsigned char>(*c);
        if (!((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' ||
              b == ':' || b == '.' || b == '-')) {
            return false;
        }
    }
    return true;
}

} // namespace

bool XmlRecordWriter::Open(const char* path, const char* root) {
    const bool opened = m_file.Open(path);
    m_doc.AppendElement(root, nullptr, 0);
    if (m_doc.CurrentNodeKind() == NodeKind::Element && m_doc.CurrentIndex() != 0) {
        m_doc.Enter();
    }
    return opened;
}

bool XmlRecordWriter::AddRecord(const char* name) {
    const bool added = m_doc.AppendElement(name, nullptr, 0);
    // An element of a plain name is one WriteAttribute writes on.
    m_freshRecord = added && IsPlainName(name);
    m_fieldNames.clear();
    return added;
}

bool XmlRecordWriter::SetField(const char* name, const char* value) {
    if (value != nullptr && CharScan::LeadBytes::OfAnsiCodePage().EndsInCutLead(value)) {
        m_lossless = false;
    }
    if (m_freshRecord && IsPlainName(name) && (m_doc.Flags() & DocFlags::CaseBlind) == 0 &&
        std::find(m_fieldNames.begin(), m_fieldNames.end(), name) == m_fieldNames.end()) {
        const bool added = m_doc.AppendNewAttribute(m_doc.CurrentIndex(), name, value);
        if (added) {
            m_fieldNames.emplace_back(name);
        }
        return added;
    }
    m_freshRecord = false;
    return m_doc.WriteAttribute(m_doc.CurrentIndex(), name, value, 0);
}

bool XmlRecordWriter::Close() {
    if (m_closed) {
        return m_saved;
    }
    m_closed = true;
    if (!m_file.IsOpen()) {
        return false;
    }
    std::string lines;
    WithTextModeLineEnds(kDeclaration, lines);
    m_file.Write(lines);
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
        WithTextModeLineEnds(utf8, lines);
        m_file.Write(lines);
    }
    m_saved = m_file.Commit() && m_lossless;
    return m_saved;
}
