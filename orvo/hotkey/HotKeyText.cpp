/*
 * Turns a hot key combination into text and back: modifier bits become display words, and a whole
 * combination becomes two decimal numbers joined by a bar. Parsing reports no error; a number that
 * cannot be read becomes 0. PressableCombination then treats key 0 as no key, so text without a
 * readable key ends as an empty combination.
 */
#include "orvo/HotKeyText.h"

#include <array>
#include <utility>

namespace Orvo::HotKeyText {

namespace {

// The order here is the order of the words: 0x3 gives "Alt Ctrl ", whose trailing space precedes
// the "+ " that HotKey::ValueToString appends.
constexpr std::array<std::pair<std::uint32_t, std::string_view>, 4> kModifierNames{{
    {0x1, "Alt "},
    {0x2, "Ctrl "},
    {0x4, "Shift "},
    {0x8, "Win "},
}};

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads the items of the stored form one after the other. A failed read gives 0, and every later
// read fails too, as it would on a stream.
class StoredFormReader {
public:
    explicit StoredFormReader(std::string_view text) : rest_(text) {}

    std::uint32_t Number() {
        if (!StartItem()) {
            return 0;
        }
        std::uint64_t number = 0;
        std::size_t digits = 0;
        for (; digits < rest_.size() && rest_[digits] >= '0' && rest_[digits] <= '9'; ++digits) {
            // 64 bits hold one digit past the limit, 4294967295 * 10 + 9 at most, so the check
            // below sees the true value and not a wrapped one.
            number = number * 10 + static_cast<std::uint64_t>(rest_[digits] - '0');
            if (number > UINT32_MAX) {
                failed_ = true;
                return 0;
            }
        }
        if (digits == 0) {
            failed_ = true;
            return 0;
        }
        rest_.remove_prefix(digits);
        return static_cast<std::uint32_t>(number);
    }

    // Takes whatever character comes next, not only a bar: in "3 88" it consumes the first 8, and
    // the key reads as 8.
    void Separator() {
        if (StartItem()) {
            rest_.remove_prefix(1);
        }
    }

private:
    // Skips white space; false, from then on, when nothing is left to read.
    bool StartItem() {
        if (!failed_) {
            while (!rest_.empty() && IsWhiteSpace(rest_.front())) {
                rest_.remove_prefix(1);
            }
            failed_ = rest_.empty();
        }
        return !failed_;
    }

    std::string_view rest_;
    bool failed_ = false;
};

} // namespace

std::string ModifierToString(std::uint32_t modifier) {
    std::string text;
    for (const auto& [bit, name] : kModifierNames) {
        if ((modifier & bit) != 0) {
            text += name;
        }
    }
    return text;
}

std::string ToStoredString(const HotKeyValue& value) {
    return std::to_string(value.modifier) + "|" + std::to_string(value.vk);
}

HotKeyValue ParseStoredString(std::string_view text) {
    StoredFormReader reader(text);
    HotKeyValue value;
    value.modifier = reader.Number();
    reader.Separator();
    value.vk = reader.Number();
    return value;
}

HotKeyValue PressableCombination(const HotKeyValue& stored) {
    constexpr std::uint32_t kModifierBits = 0x1 | 0x2 | 0x4 | 0x8;
    constexpr std::uint32_t kLastKeyCode = 0xFE;
    if (stored.vk == 0 || stored.vk > kLastKeyCode) {
        return {};
    }
    // Other modifier bits are dropped, not refused: 0x4003 becomes 0x3.
    return {stored.modifier & kModifierBits, stored.vk};
}

} // namespace Orvo::HotKeyText
