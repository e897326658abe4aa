// Arbitrary records written through XmlRecordWriter to a file and read back through XmlRecordReader,
// under ANSI code page 1252 or 949 (the first byte picks). A clean save must give back every value
// as it was written; any save must leave a file that loads with every record, and give back every
// value that is whole text of the code page, whatever its neighbours hold. Under 1252 every byte is
// a character: every save is clean.

#include "CodePage.h"
#include "Conversion.h"
#include "ScratchFile.h"
#include "xml/XmlRecordReader.h"
#include "xml/XmlRecordWriter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

constexpr std::array<const char*, 4> kFields = {"Path", "Name", "Parameter", "HotKey"};
using Record = std::array<std::string, kFields.size()>;

// Values are C strings: the zero byte separates them, four to a record.
std::vector<Record> RecordsOf(std::string_view input) {
    std::vector<Record> records;
    std::size_t field = 0;
    for (std::size_t pos = 0; pos <= input.size();) {
        const std::size_t end = std::min(input.find('\0', pos), input.size());
        if (field == 0) {
            records.emplace_back();
        }
        records.back()[field] = std::string(input.substr(pos, end - pos));
        field = (field + 1) % kFields.size();
        pos = end + 1;
    }
    return records;
}

// Whether the value is text of the ANSI code page whose every byte belongs to a character.
bool IsWholeText(const std::string& value) {
    if (value.empty()) {
        return true;
    }
    char16_t units[4096];
    bool replaced = true;
    return Text::ToUtf16(0, value.data(), static_cast<int>(value.size()), units, 4096, &replaced) != 0 &&
           !replaced;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = ScratchFile("vantrel-fuzz-roundtrip");
    if (size == 0) {
        return 0;
    }
    Text::SetAnsiCodePage((data[0] & 1) != 0 ? 949 : 1252);
    const std::vector<Record> records =
        RecordsOf(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

    const bool everyByteACharacter = Text::AnsiCodePage() == 1252;
    bool saved = false;
    {
        XmlRecordWriter writer;
        Check(writer.Open(path.c_str(), "ShortCutList"));
        for (const Record& record : records) {
            Check(writer.AddRecord("ShortCut"));
            for (std::size_t i = 0; i < kFields.size(); ++i) {
                Check(writer.SetField(kFields[i], record[i].c_str()));
            }
        }
        saved = writer.Close();
    }
    Check(saved || !everyByteACharacter);

    XmlRecordReader reader;
    Check(reader.Load(path.c_str()));
    Check(!saved || !reader.Doc().LoadAlteredText());
    Check(reader.SelectPath("/ShortCutList"));
    Check(reader.SetRecordName("ShortCut"));
    Record read;
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        Check(reader.BindString(kFields[i], read[i]));
    }
    std::size_t count = 0;
    for (;; ++count) {
        read = {};
        if (!reader.NextRecord()) {
            break;
        }
        Check(count < records.size());
        for (std::size_t i = 0; i < kFields.size(); ++i) {
            Check(read[i] == records[count][i] || (!saved && !IsWholeText(records[count][i])));
        }
    }
    Check(count == records.size());
    std::remove(path.c_str());
    return 0;
}
