#pragma once

// The texts of a hot key that need no system service, so that they build and are tested on every
// platform: the modifier names and the stored form "modifier|vk" of the catalogue file.

#include "orvo/HotKeyValue.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Orvo::HotKeyText {

// "Alt ", "Ctrl ", "Shift ", "Win " for the bits that are set, always in that order.
std::string ModifierToString(std::uint32_t modifier);

// The decimal modifier, "|", the decimal key: {3, 88} is "3|88".
std::string ToStoredString(const HotKeyValue& value);

// Reads what ToStoredString writes, leniently: blanks around the items are skipped and the
// separator may be any character that is not white space. Whatever cannot be read stays 0.
HotKeyValue ParseStoredString(std::string_view text);

// The combination a stored value stands for, as keys can press it: the system tells a pressed hot
// key by the four modifier bits alone, so other bits are dropped (no display ever showed them); a
// key code that no key has (0, or above 254) is no hot key at all: {0, 0}.
HotKeyValue PressableCombination(const HotKeyValue& stored);

} // namespace Orvo::HotKeyText
