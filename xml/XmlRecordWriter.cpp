#include "XmlRecordWriter.h"

#include "TextConversion.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The document's text in UTF-8: it is held in the ANSI code page.
bool ToUtf8(const std::string& text, std::string& utf8) {
    if (text.empty()) {
        return true;
    }
    const int length = static_cast<int>(text.size());
    const auto needed = Encoding::ConvertText("", "UTF-8", text.data(), length, nullptr, 0);
    utf8.resize(static_cast<std::size_t>(needed.length));
    const auto written = Encoding::ConvertText("", "UTF-8", text.data(), length, utf8.data(), needed.length);
    return needed.length > 0 && written.length == needed.length;
}

// Every LF reaches the file as CR LF, as the file format has always had it from a stream in text
// mode: the CR LF line ends of the document become CR CR LF.
std::string WithTextModeLineEnds(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
    std::size_t pos = 0;
    for (std::size_t end; (end = bytes.find('\n', pos)) != std::string_view::npos; pos = end + 1) {
        out.append(bytes.substr(pos, end - pos));
        out += "\r\n";
    }
    out.append(bytes.substr(pos));
    return out;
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
    return m_doc.AppendElement(name, nullptr, 0);
}

bool XmlRecordWriter::SetField(const char* name, const char* value) {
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
    std::string utf8;
    if (!ToUtf8(m_doc.Text(), utf8)) {
        return false; // the file keeps its old content
    }
    m_file.Write(WithTextModeLineEnds(kDeclaration));
    m_file.Write(WithTextModeLineEnds(utf8));
    m_saved = m_file.Commit();
    return m_saved;
}
