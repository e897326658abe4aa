#include "xml/XmlDoc.h"

#include "CharScan.h"
#include "CodePage.h"
#include "Conversion.h"
#include "EncodingDetection.h"
#include "EncodingNames.h"
#include "TextConversion.h"
#include "Utf8Check.h"
#include "platform/LargeFile.h"
#include "platform/SystemError.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr std::size_t kFirstBlock = 1024;
// Files are read and converted in pieces of about this many bytes.
constexpr std::size_t kPieceBytes = 1 << 20;
constexpr std::uint32_t kMarkFlags = DocFlags::BomUtf16Le | DocFlags::BomUtf8 | DocFlags::BomUtf16Be;
constexpr std::uint32_t kStreamFlags = DocFlags::StreamRead | DocFlags::StreamWrite | DocFlags::StreamAppend;
constexpr std::int64_t kNone = -1;

struct ByteOrderMark {
    std::string_view bytes;
    std::string_view encoding;
    std::uint32_t flag;
};

constexpr ByteOrderMark kMarks[] = {
    {"\xEF\xBB\xBF", "UTF-8", DocFlags::BomUtf8},
    {"\xFF\xFE", "UTF-16LE", DocFlags::BomUtf16Le},
    {"\xFE\xFF", "UTF-16BE", DocFlags::BomUtf16Be},
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The state of one file while it is read.
struct XmlFile {
    FileHandle file;
    std::uint32_t flags = 0;
    std::size_t blockBytes = 0;
    std::size_t fileSize = 0;
    std::size_t position = 0;
    std::size_t unitSize = 1;
    std::size_t unitsRead = 0;
    std::string report;
    std::string encoding;
    bool altered = false; // the text held is not the file's text as it stands
    unsigned fileError = 0;

    void Entry(std::string_view name, std::optional<std::string_view> text = std::nullopt,
               std::uint32_t bits = 0, std::int64_t number = kNone) {
        XmlDoc::AddReportEntry(report, name, text, bits, number, kNone);
    }

    void FileError() {
        const Platform::SystemError error = Platform::LastSystemError();
        fileError = error.number;
        Entry("file_error", error.message, ReportBits::Message | ReportBits::Number, error.number);
    }

    std::optional<std::size_t> ReadBlock(char* bytes);
    std::size_t RemoveZeroUnits(char* bytes, std::size_t size);
    void TellZerosRemoved(std::size_t removed);
    // Reads the rest of the file, in an encoding of single bytes that holds ASCII as ASCII, and
    // converts it into text; false after a failed read, which the report tells.
    bool ReadConverted(std::string& text);
    Encoding::Converted AppendConverted(std::string& text, std::string_view from, const void* data,
                                        std::size_t units);
    void TellConverted(const Encoding::Converted& converted);
    void Convert(std::string& text, std::string_view from, const void* data, std::size_t units) {
        TellConverted(AppendConverted(text, from, data, units));
    }
};

// Reads the rest of the file into bytes, which has room for blockBytes, and gives the number of
// bytes left after zero units were removed; nothing after a failed read, which the report tells.
std::optional<std::size_t> XmlFile::ReadBlock(char* bytes) {
    if (std::fread(bytes, 1, blockBytes, file.get()) != blockBytes) {
        FileError();
        return std::nullopt;
    }
    position += blockBytes;
    unitsRead = blockBytes / unitSize;
    Entry("read", encoding, ReportBits::Encoding | ReportBits::Length, static_cast<std::int64_t>(unitsRead));
    const std::size_t kept = RemoveZeroUnits(bytes, unitsRead * unitSize);
    if (unitSize == 2 && (flags & DocFlags::BomUtf16Be) != 0) {
        for (std::size_t i = 0; i + 1 < kept; i += 2) {
            std::swap(bytes[i], bytes[i + 1]);
        }
        Entry("endian_swap");
    }
    return kept;
}

// Removes the zero bytes and gives the number of bytes kept.
std::size_t RemoveZeroBytes(char* bytes, std::size_t size) {
    // Files hold no zero bytes as a rule: finding the first is all the work then.
    char* const zero = static_cast<char*>(std::memchr(bytes, '\0', size));
    return zero == nullptr ? size : static_cast<std::size_t>(std::remove(zero, bytes + size, '\0') - bytes);
}

std::size_t XmlFile::RemoveZeroUnits(char* bytes, std::size_t size) {
    std::size_t kept = 0;
    if (unitSize == 1) {
        kept = RemoveZeroBytes(bytes, size);
    } else {
        for (std::size_t i = 0; i < size; i += 2) {
            if (bytes[i] != '\0' || bytes[i + 1] != '\0') {
                bytes[kept++] = bytes[i];
                bytes[kept++] = bytes[i + 1];
            }
        }
    }
    TellZerosRemoved((size - kept) / unitSize);
    return kept;
}

void XmlFile::TellZerosRemoved(std::size_t removed) {
    if (removed > 0) {
        altered = true;
        unitsRead -= removed;
        Entry("nulls_removed", std::nullopt, ReportBits::Count, static_cast<std::int64_t>(removed));
    }
}

// Where the bytes may be cut so that both parts convert as the whole does: between two bytes below
// 0x80, the first of which ends a character (a lead byte is never below 0x80) and the second starts
// one. 0 when there is no such place.
std::size_t LastCut(std::string_view bytes) {
    for (std::size_t p = bytes.size(); p-- > 1;) {
        if (static_cast<unsigned char>(bytes[p]) < 0x80 && static_cast<unsigned char>(bytes[p - 1]) < 0x80) {
            return p;
        }
    }
    return 0;
}

bool XmlFile::ReadConverted(std::string& text) {
    // The text is converted as it is read, a piece at a time, so that the file's bytes and their
    // conversion are never held whole side by side. Pieces end where converting them alone gives what
    // converting the whole would, and what follows the last cut waits for the next piece.
    std::string piece;
    std::size_t left = blockBytes;
    std::size_t removed = 0;
    Encoding::Converted total;
    bool failed = false;
    text.clear();
    text.reserve(blockBytes + 16);
    while (left > 0) {
        const std::size_t carried = piece.size();
        const std::size_t wanted = std::min(left, kPieceBytes);
        piece.resize(carried + wanted);
        if (std::fread(piece.data() + carried, 1, wanted, file.get()) != wanted) {
            FileError();
            return false;
        }
        left -= wanted;
        position += wanted;
        const std::size_t kept = RemoveZeroBytes(piece.data() + carried, wanted);
        removed += wanted - kept;
        piece.resize(carried + kept);
        const std::size_t cut = left == 0 ? piece.size() : LastCut(piece);
        if (cut > 0 && !failed) {
            const Encoding::Converted converted = AppendConverted(text, encoding, piece.data(), cut);
            failed = converted.length == 0;
            total.length += converted.length;
            total.usedDefault = total.usedDefault || converted.usedDefault;
            total.inexact = total.inexact || converted.inexact;
        }
        piece.erase(0, cut);
    }
    unitsRead = blockBytes;
    Entry("read", encoding, ReportBits::Encoding | ReportBits::Length, static_cast<std::int64_t>(unitsRead));
    TellZerosRemoved(removed);
    if (failed) {
        // As a whole the text would not have converted either.
        text.clear();
        total = {};
    }
    TellConverted(total);
    return true;
}

Encoding::Converted XmlFile::AppendConverted(std::string& text, std::string_view from, const void* data,
                                             std::size_t units) {
    const std::size_t base = text.size();
    if (units == 0) {
        return {};
    }
    const int count = static_cast<int>(units); // files beyond INT_MAX bytes are refused when opened
    // Most text takes no more room in the ANSI code page than it had: one conversion into that room
    // does it, and only text that fills the room is counted first and converted again.
    text.resize(base + units + units / 100 + 16);
    auto written = Encoding::ConvertText(from, "", data, count, text.data() + base,
                                         static_cast<int>(text.size() - base));
    if (written.length <= 0 || static_cast<std::size_t>(written.length) >= text.size() - base) {
        const auto needed = Encoding::ConvertText(from, "", data, count, nullptr, 0);
        const auto room = static_cast<std::size_t>(needed.length);
        text.resize(base + room + room / 100);
        written = Encoding::ConvertText(from, "", data, count, text.data() + base,
                                        static_cast<int>(text.size() - base));
    }
    text.resize(base + static_cast<std::size_t>(written.length));
    return written;
}

void XmlFile::TellConverted(const Encoding::Converted& converted) {
    Entry("converted_to", "", ReportBits::Encoding | ReportBits::Length, converted.length);
    // A best fit keeps the report as it was (the text reads as near as it can) but is no text as it
    // stands either.
    altered = altered || converted.usedDefault || converted.inexact;
    if (converted.usedDefault) {
        Entry("conversion_loss");
    }
}

// Text taken as it stands in a double-byte ANSI code page, made what a conversion into that code page
// makes of it. A lead byte at the end, or before an ASCII byte that makes no character with it (a
// quote, "<", a blank), would be scanned with that byte and swallow it: it becomes '?' on its own.
// Other bytes the code page cannot decode become its default character, as in any conversion. True
// when the text changed.
bool ToWholeAnsiText(std::string& text) {
    const CharScan::LeadBytes& lead = CharScan::LeadBytes::OfAnsiCodePage();
    if (!lead.Any()) {
        return false;
    }
    bool changed = false;
    bool doubleByte = false;
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < lead.Lowest() || !lead.IsLead(byte)) {
            continue;
        }
        const auto next = static_cast<unsigned char>(i + 1 < size ? text[i + 1] : '\0');
        if (i + 1 < size && (next >= 0x80 || Text::IsPair(Text::AnsiCodePage(), byte, next))) {
            doubleByte = true;
            ++i;
        } else {
            text[i] = '?';
            changed = true;
        }
    }
    if (doubleByte) {
        const int length = static_cast<int>(text.size());
        std::string converted(text.size(), '\0');
        const auto written = Encoding::ConvertText("", "", text.data(), length, converted.data(), length);
        if (written.usedDefault && written.length > 0) {
            converted.resize(static_cast<std::size_t>(written.length));
            text = std::move(converted);
            changed = true;
        }
    }
    return changed;
}

// A file that declares 16-bit or 32-bit units without carrying a mark was read byte by byte: each
// byte becomes one unit, so that the conversion never reads past what was read.
template <typename Unit> std::basic_string<Unit> Widened(const char* bytes, std::size_t size) {
    std::basic_string<Unit> units(size, Unit{});
    std::transform(bytes, bytes + size, units.begin(),
                   [](char byte) { return static_cast<Unit>(static_cast<unsigned char>(byte)); });
    return units;
}

} // namespace

bool XmlDoc::LoadFromFile(const char* path) {
    if ((m_flags & (DocFlags::StreamRead | DocFlags::StreamWrite)) != 0 || path == nullptr) {
        return false;
    }
    XmlFile xml;
    xml.flags = m_flags | DocFlags::StreamRead;

    // Whatever fails leaves an empty document, indexed as such, with the file's report.
    const auto fail = [&] {
        m_loadAltered = xml.altered;
        m_loadFileError = xml.fileError;
        m_text.clear();
        Parse();
        return false;
    };
    const auto openFailed = [&] {
        xml.FileError();
        m_report = xml.report;
        return fail();
    };

    xml.file.reset(std::fopen(path, "rb"));
    if (!xml.file) {
        return openFailed();
    }
    std::FILE* const file = xml.file.get();
    std::int64_t size = 0;
    if (!Platform::SeekTo(file, 0, SEEK_END) || (size = Platform::Tell(file)) < 0 ||
        !Platform::SeekTo(file, 0, SEEK_SET)) {
        return openFailed();
    }
    if (size > INT_MAX) {
        Platform::SetFileTooLarge(); // the element records hold 32-bit offsets
        return openFailed();
    }
    xml.fileSize = static_cast<std::size_t>(size);
    std::string first(std::min(xml.fileSize, kFirstBlock), '\0');
    if (std::fread(first.data(), 1, first.size(), file) != first.size()) {
        return openFailed();
    }
    xml.flags &= ~kMarkFlags;
    std::size_t markLength = 0;
    for (const auto& mark : kMarks) {
        if (std::string_view(first).starts_with(mark.bytes)) {
            xml.flags |= mark.flag;
            xml.unitSize = mark.bytes.size() == 2 ? 2 : 1;
            xml.encoding = mark.encoding;
            markLength = mark.bytes.size();
            break;
        }
    }
    if (!Platform::SeekTo(file, static_cast<std::int64_t>(markLength), SEEK_SET)) {
        return openFailed();
    }
    if (markLength == 0) {
        // A file that names no encoding is told by its content (below), whatever its first byte.
        xml.encoding = Encoding::DetectEncoding(first);
    }

    xml.position = markLength;
    if (markLength > 0) {
        xml.Entry("bom");
    }
    m_report = xml.report;
    m_text.clear();
    xml.blockBytes = xml.fileSize - xml.position;
    xml.report.clear();

    const auto readFailed = [&] {
        m_report += xml.report;
        return fail();
    };

    if (xml.blockBytes == 0) {
        xml.Entry("read", xml.encoding, ReportBits::Encoding | ReportBits::Length, 0);
    } else if ((xml.flags & (DocFlags::BomUtf16Le | DocFlags::BomUtf16Be)) != 0) {
        const auto bytes = std::make_unique_for_overwrite<char[]>(xml.blockBytes);
        const auto read = xml.ReadBlock(bytes.get());
        if (!read) {
            return readFailed();
        }
        std::u16string units(*read / 2, u'\0');
        std::memcpy(units.data(), bytes.get(), units.size() * sizeof(char16_t));
        xml.Convert(m_text, "UTF-16", units.data(), units.size());
    } else if (Encoding::EncodingsDiffer(xml.encoding, "") && Encoding::UnitSize(xml.encoding) == 1 &&
               Encoding::CopiesAscii(xml.encoding, "")) {
        if (!xml.ReadConverted(m_text)) {
            return readFailed();
        }
    } else if (Encoding::EncodingsDiffer(xml.encoding, "")) {
        m_text.resize(xml.blockBytes);
        const auto read = xml.ReadBlock(m_text.data());
        if (!read) {
            return readFailed();
        }
        m_text.resize(*read);
        std::string bytes = std::move(m_text);
        m_text.clear();
        switch (Encoding::UnitSize(xml.encoding)) {
        case 2:
            xml.Convert(m_text, xml.encoding, Widened<char16_t>(bytes.data(), bytes.size()).data(),
                        bytes.size());
            break;
        case 4:
            xml.Convert(m_text, xml.encoding, Widened<char32_t>(bytes.data(), bytes.size()).data(),
                        bytes.size());
            break;
        default:
            xml.Convert(m_text, xml.encoding, bytes.data(), bytes.size());
            break;
        }
    } else {
        m_text.resize(xml.blockBytes);
        const auto read = xml.ReadBlock(m_text.data());
        if (!read) {
            return readFailed();
        }
        m_text.resize(*read);
        if (xml.encoding.empty()) {
            // UTF-8 when it reads as such; else text in the ANSI code page, as the editors that save
            // files without naming an encoding take it, unless most of it reads as UTF-8: then it is
            // UTF-8 whose other bytes are replaced.
            const auto check = Encoding::IsUtf8Text(m_text.data(), m_text.size());
            const bool readsAsUtf8 = check.isUtf8 || check.nonAsciiSequences > check.undecodedBytes;
            if (readsAsUtf8) {
                xml.encoding = "UTF-8";
                xml.Entry("read", xml.encoding, ReportBits::Update | ReportBits::Encoding);
            }
            if (readsAsUtf8 && check.nonAsciiSequences > 0) {
                const std::string utf8 = std::move(m_text);
                m_text.clear();
                xml.Convert(m_text, xml.encoding, utf8.data(), utf8.size());
            }
            xml.Entry("utf8_detection");
        }
        if (!Encoding::EncodingsDiffer(xml.encoding, "") && ToWholeAnsiText(m_text)) {
            xml.altered = true;
            xml.Entry("conversion_loss");
        }
    }

    if (std::fclose(xml.file.release()) != 0) {
        xml.FileError();
    }
    xml.flags &= ~kStreamFlags;
    m_flags = xml.flags;
    m_loadAltered = xml.altered || RefersToApproximatedCharacter(m_text);
    m_loadFileError = xml.fileError;
    m_report += xml.report;
    Parse();
    return ParseSucceeded();
}
