#pragma once

#include "orvo/HotKeyValue.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace Orvo {

// One system-wide hot key of one window. Copies carry the same id and registered flag, so they
// name the same system registration; destroying one releases nothing. Every refusal returns false
// after writing one error record, and leaves the object as it was.
class HotKey {
public:
    explicit HotKey(HWND owner);
    HotKey(const HotKey&) = default;
    HotKey& operator=(const HotKey&) = default;
    virtual ~HotKey() = default;

    // Registers the combination and keeps it only when the system accepted it.
    bool Register(const HotKeyValue& combination);
    // Registers the kept combination again.
    bool Register();
    // Releases the registration and keeps the combination for a later Register().
    bool Unregister();
    // Releases the registration and forgets the combination.
    bool Clear();

    // A new combination: what the system said of the old one no longer holds.
    void SetValue(const HotKeyValue& combination) {
        value = combination;
        refusedAsTaken = false;
    }
    void CopyValue(const HotKey& other) { SetValue(other.value); }
    HotKeyValue GetValue() const { return value; }

    int GetCtrlId() const { return ctrlId; }
    bool IsRegistered() const { return registered; }
    // Whether the system refused the last registration because the combination was already
    // registered (ERROR_HOTKEY_ALREADY_REGISTERED): by another program, or under another id.
    bool WasRefusedAsTaken() const { return refusedAsTaken; }
    HWND GetHwnd() const { return hwnd; }

    // The display text, such as "Alt Ctrl + X"; empty without a key.
    std::string ToString() const;
    // The form kept in the catalogue file, such as "3|88".
    std::string ToStoredString() const;
    // Reads the stored form and registers the combination when it has a key; a combination the
    // system refuses is kept all the same, unregistered.
    void RegisterFromStoredString(const std::string& text);

    // The keyboard layout's name of the key; empty when the system has none.
    static std::string VirtualKeyToString(std::uint32_t vk);
    static std::string ModifierToString(std::uint32_t modifier);
    static std::string ValueToString(const HotKeyValue& combination);

private:
    bool RegisterWithSystem(const HotKeyValue& combination);

    // Widest first: a long list holds thousands of these, and padding between members would be
    // paid in each.
    HotKeyValue value;
    HWND hwnd;
    int ctrlId;
    bool registered = false;
    bool refusedAsTaken = false;
};

} // namespace Orvo
