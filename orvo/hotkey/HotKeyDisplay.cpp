#include "orvo/HotKey.h"

#include "orvo/HotKeyText.h"
#include "orvo/Log.h"

#include <array>

namespace Orvo {

namespace {

// Most of these share their scan codes with keys of the numeric keypad; only the extended flag makes
// the system name the navigation key the user pressed. The Apps key sends only the extended form of
// its scan code, whose plain form names no key at all.
bool IsExtendedKey(std::uint32_t vk) {
    return (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE || vk == VK_DIVIDE ||
           vk == VK_NUMLOCK || vk == VK_APPS;
}

} // namespace

std::string HotKey::VirtualKeyToString(std::uint32_t vk) {
    std::array<char, 256> name{};
    UINT scanCode = MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
    if (IsExtendedKey(vk)) {
        scanCode |= 0x100;
    }
    if (GetKeyNameTextA(static_cast<LONG>(scanCode << 16), name.data(), static_cast<int>(name.size())) == 0) {
        const auto code = static_cast<int>(GetLastError());
        LogError log;
        log.Print("%s GetKeyNameText() Failed Code [%d]", "Orvo::HotKey::VirtualKeyToString", code);
        return {};
    }
    return name.data();
}

std::string HotKey::ModifierToString(std::uint32_t modifier) {
    return HotKeyText::ModifierToString(modifier);
}

std::string HotKey::ValueToString(const HotKeyValue& combination) {
    if (!combination.HasKey()) {
        return {};
    }
    std::string text = ModifierToString(combination.modifier);
    if (!text.empty()) {
        text += "+ ";
    }
    return text + VirtualKeyToString(combination.vk);
}

std::string HotKey::ToString() const {
    return ValueToString(value);
}

std::string HotKey::ToStoredString() const {
    return HotKeyText::ToStoredString(value);
}

void HotKey::RegisterFromStoredString(const std::string& text) {
    const HotKeyValue stored = HotKeyText::PressableCombination(HotKeyText::ParseStoredString(text));
    if (!stored.HasKey()) {
        return;
    }
    // A combination that another program happens to hold right now is still the user's setting:
    // it is kept, saved again and tried again at the next registration of the catalogue.
    if (!Register(stored) && !registered) {
        value = stored;
    }
}

} // namespace Orvo
