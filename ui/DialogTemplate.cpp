#include "DialogTemplate.h"

#include "TemplateFont.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

namespace ui {
namespace {

// An extended template's font and labels, with the byte offsets where its face sits and where its
// items start, taken from the template's start.
struct ParsedTemplate {
    std::size_t charsetOffset = 0;
    std::size_t faceOffset = 0;
    std::size_t itemsOffset = 0;
    TemplateFont font;
    std::vector<TemplateLabel> labels;
};

struct NameOrOrdinalField {
    std::wstring text;
    std::optional<WORD> ordinal;
};

std::size_t AlignToDword(std::size_t offset) {
    return (offset + 3) & ~std::size_t{3};
}

class Reader {
public:
    Reader(const BYTE* data, std::size_t size) : m_Data(data), m_Size(size) {}

    std::size_t Offset() const { return m_Offset; }
    bool Skip(std::size_t bytes) {
        if (m_Size - m_Offset < bytes) {
            return false;
        }
        m_Offset += bytes;
        return true;
    }
    std::optional<WORD> Word() {
        if (m_Size - m_Offset < sizeof(WORD)) {
            return std::nullopt;
        }
        WORD value = 0;
        std::memcpy(&value, m_Data + m_Offset, sizeof value);
        m_Offset += sizeof value;
        return value;
    }
    std::optional<DWORD> Dword() {
        if (m_Size - m_Offset < sizeof(DWORD)) {
            return std::nullopt;
        }
        DWORD value = 0;
        std::memcpy(&value, m_Data + m_Offset, sizeof value);
        m_Offset += sizeof value;
        return value;
    }
    std::optional<std::wstring> String() {
        std::wstring text;
        for (;;) {
            const auto ch = Word();
            if (!ch) {
                return std::nullopt;
            }
            if (*ch == 0) {
                return text;
            }
            text.push_back(static_cast<wchar_t>(*ch));
        }
    }
    void AlignToDword() { m_Offset = ui::AlignToDword(m_Offset); }
    // An item's class or title: an ordinal (0xFFFF and a number) or a string.
    std::optional<NameOrOrdinalField> NameOrOrdinalValue() {
        const auto first = Word();
        if (!first) {
            return std::nullopt;
        }
        if (*first == 0xFFFF) {
            const auto ordinal = Word();
            return ordinal ? std::optional<NameOrOrdinalField>({{}, *ordinal}) : std::nullopt;
        }
        m_Offset -= sizeof(WORD);
        auto text = String();
        return text ? std::optional<NameOrOrdinalField>({std::move(*text), std::nullopt}) : std::nullopt;
    }
    // A menu or class field: nothing, an ordinal, or a string.
    bool NameOrOrdinal() {
        const auto first = Word();
        if (!first) {
            return false;
        }
        if (*first == 0) {
            return true;
        }
        if (*first == 0xFFFF) {
            return Word().has_value();
        }
        m_Offset -= sizeof(WORD);
        return String().has_value();
    }

private:
    const BYTE* m_Data;
    std::size_t m_Size;
    std::size_t m_Offset = 0;
};

// The text as a static text or a button draws it: "&x" underlines x, "&&" shows one ampersand.
std::wstring ShownText(const std::wstring& text, bool prefixes) {
    if (!prefixes) {
        return text;
    }
    std::wstring shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size()) {
            ++i;
        }
        shown.push_back(text[i]);
    }
    return shown;
}

// One item of an extended template; a static text or a button with a text becomes a label.
bool ReadItem(Reader& reader, std::vector<TemplateLabel>& labels) {
    reader.AlignToDword();
    // helpID, exStyle.
    if (!reader.Skip(2 * sizeof(DWORD))) {
        return false;
    }
    const auto style = reader.Dword();
    const auto x = reader.Word();
    const auto y = reader.Word();
    const auto width = reader.Word();
    const auto height = reader.Word();
    // The id.
    if (!style || !height || !reader.Skip(sizeof(DWORD))) {
        return false;
    }
    const auto className = reader.NameOrOrdinalValue();
    const auto title = reader.NameOrOrdinalValue();
    const auto extraBytes = reader.Word();
    if (!className || !title || !extraBytes || !reader.Skip(*extraBytes)) {
        return false;
    }
    // The system's ordinals for its classes: 0x80 button, 0x82 static.
    const bool button = className->ordinal == 0x80 || _wcsicmp(className->text.c_str(), L"Button") == 0;
    const bool staticText = className->ordinal == 0x82 || _wcsicmp(className->text.c_str(), L"Static") == 0;
    // A blank stands for no text; an ordinal names an image.
    const bool hasText = !title->ordinal && title->text.find_first_not_of(L' ') != std::wstring::npos;
    if ((button || staticText) && hasText) {
        const bool prefixes = button || !(*style & SS_NOPREFIX);
        labels.push_back({static_cast<short>(*x), static_cast<short>(*y), static_cast<short>(*width),
                          static_cast<short>(*height), button, ShownText(title->text, prefixes)});
    }
    return true;
}

// The font and labels of an extended template (DLGTEMPLATEEX), if it names a font.
std::optional<ParsedTemplate> ParseTemplate(const BYTE* data, std::size_t size) {
    Reader reader(data, size);
    const auto version = reader.Word();
    const auto signature = reader.Word();
    if (version != 1 || signature != 0xFFFF) {
        return std::nullopt;
    }
    // helpID, exStyle, then the style.
    if (!reader.Skip(2 * sizeof(DWORD))) {
        return std::nullopt;
    }
    const auto style = reader.Dword();
    const auto items = reader.Word();
    // x, y, cx, cy, then menu, class and caption.
    if (!style || !(*style & DS_SETFONT) || !items || !reader.Skip(4 * sizeof(WORD)) ||
        !reader.NameOrOrdinal() || !reader.NameOrOrdinal() || !reader.String()) {
        return std::nullopt;
    }
    ParsedTemplate parsed;
    const auto pointSize = reader.Word();
    const auto weight = reader.Word();
    // One byte italic, one byte charset.
    if (!pointSize || !weight || size - reader.Offset() < 2) {
        return std::nullopt;
    }
    parsed.font.pointSize = *pointSize;
    parsed.font.weight = *weight;
    parsed.font.italic = data[reader.Offset()];
    reader.Skip(1);
    parsed.charsetOffset = reader.Offset();
    parsed.font.charset = data[reader.Offset()];
    reader.Skip(1);
    parsed.faceOffset = reader.Offset();
    auto face = reader.String();
    if (!face) {
        return std::nullopt;
    }
    parsed.font.face = std::move(*face);
    parsed.itemsOffset = std::min(AlignToDword(reader.Offset()), size);
    for (WORD item = 0; item < *items; ++item) {
        if (!ReadItem(reader, parsed.labels)) {
            return std::nullopt;
        }
    }
    return parsed;
}

} // namespace

DialogTemplate::DialogTemplate(UINT templateId) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(templateId), MAKEINTRESOURCEW(5) /* RT_DIALOG */);
    HGLOBAL handle = resource ? LoadResource(module, resource) : nullptr;
    const auto* data = static_cast<const BYTE*>(handle ? LockResource(handle) : nullptr);
    if (!data) {
        return;
    }
    const std::size_t size = SizeofResource(module, resource);
    m_pTemplate = reinterpret_cast<const DLGTEMPLATE*>(data);

    const auto parsed = ParseTemplate(data, size);
    if (!parsed) {
        return;
    }
    const auto face = FittingFace(parsed->font, parsed->labels);
    if (!face) {
        return;
    }
    std::vector<BYTE> bytes(data, data + parsed->faceOffset);
    bytes[parsed->charsetOffset] = DEFAULT_CHARSET;
    for (wchar_t ch : *face) {
        const auto unit = static_cast<WORD>(ch);
        bytes.push_back(static_cast<BYTE>(unit & 0xFF));
        bytes.push_back(static_cast<BYTE>(unit >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    bytes.resize(AlignToDword(bytes.size()), 0);
    // The items keep their alignment: both starts are DWORD boundaries.
    bytes.insert(bytes.end(), data + parsed->itemsOffset, data + size);
    m_Copy.resize((bytes.size() + sizeof(DWORD) - 1) / sizeof(DWORD));
    std::memcpy(m_Copy.data(), bytes.data(), bytes.size());
    m_pTemplate = reinterpret_cast<const DLGTEMPLATE*>(m_Copy.data());
}

} // namespace ui
