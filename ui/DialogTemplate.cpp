#include "DialogTemplate.h"

#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
namespace {

// The system's own dialog font, an alias every Windows (and Wine) resolves.
constexpr std::wstring_view kSystemDialogFont = L"MS Shell Dlg";

// Where the font of an extended template sits, as byte offsets from the template's start.
struct FontField {
    std::size_t charsetOffset;
    std::size_t faceOffset;
    std::size_t itemsOffset;
    std::wstring face;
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

// The font of an extended template (DLGTEMPLATEEX), if it names one.
std::optional<FontField> FindFont(const BYTE* data, std::size_t size) {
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
    // cDlgItems, x, y, cx, cy.
    if (!style || !(*style & DS_SETFONT) || !reader.Skip(5 * sizeof(WORD)) || !reader.NameOrOrdinal() ||
        !reader.NameOrOrdinal() || !reader.String()) {
        return std::nullopt;
    }
    // pointsize, weight, then one byte italic and one byte charset.
    if (!reader.Skip(2 * sizeof(WORD) + 1)) {
        return std::nullopt;
    }
    FontField field{};
    field.charsetOffset = reader.Offset();
    reader.Skip(1);
    field.faceOffset = reader.Offset();
    auto face = reader.String();
    if (!face) {
        return std::nullopt;
    }
    field.face = std::move(*face);
    field.itemsOffset = AlignToDword(reader.Offset());
    if (field.itemsOffset > size) {
        field.itemsOffset = size;
    }
    return field;
}

int CALLBACK NoteFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool SystemHasFont(const std::wstring& face) {
    if (_wcsicmp(face.c_str(), kSystemDialogFont.data()) == 0 ||
        _wcsicmp(face.c_str(), L"MS Shell Dlg 2") == 0) {
        return true;
    }
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, NoteFontFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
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

    const auto font = FindFont(data, size);
    if (!font || SystemHasFont(font->face)) {
        return;
    }
    std::vector<BYTE> bytes(data, data + font->faceOffset);
    bytes[font->charsetOffset] = DEFAULT_CHARSET;
    for (wchar_t ch : kSystemDialogFont) {
        const auto unit = static_cast<WORD>(ch);
        bytes.push_back(static_cast<BYTE>(unit & 0xFF));
        bytes.push_back(static_cast<BYTE>(unit >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    bytes.resize(AlignToDword(bytes.size()), 0);
    // The items keep their alignment: both starts are DWORD boundaries.
    bytes.insert(bytes.end(), data + font->itemsOffset, data + size);
    m_Copy.resize((bytes.size() + sizeof(DWORD) - 1) / sizeof(DWORD));
    std::memcpy(m_Copy.data(), bytes.data(), bytes.size());
    m_pTemplate = reinterpret_cast<const DLGTEMPLATE*>(m_Copy.data());
}

} // namespace ui
