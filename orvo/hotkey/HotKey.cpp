#include "orvo/HotKey.h"

#include "orvo/Log.h"

namespace Orvo {

namespace {

// Ids are never reused while the process runs, so a stale WM_HOTKEY can never be mistaken for a
// later registration.
int lastCtrlId = 1524;

int HandleNumber(HWND hwnd) {
    return static_cast<int>(reinterpret_cast<INT_PTR>(hwnd));
}

} // namespace

HotKey::HotKey(HWND owner) : hwnd(owner), ctrlId(++lastCtrlId) {}

bool HotKey::Register(const HotKeyValue& combination) {
    if (!RegisterWithSystem(combination)) {
        return false;
    }
    value = combination;
    return true;
}

bool HotKey::Register() {
    return RegisterWithSystem(value);
}

bool HotKey::RegisterWithSystem(const HotKeyValue& combination) {
    if (registered) {
        LogError log;
        log.Print("%s Hwnd [%d] CtrlID [%u] Modifier[%u] Vk[%u]", "Orvo::HotKey::Register",
                  HandleNumber(hwnd), static_cast<unsigned>(ctrlId), combination.modifier, combination.vk);
        return false;
    }
    // Holding a combination down would otherwise repeat WM_HOTKEY and open the target again and
    // again. The flag is the system's business only: the kept value holds the modifier bits alone.
    if (!RegisterHotKey(hwnd, ctrlId, combination.modifier | MOD_NOREPEAT, combination.vk)) {
        const auto code = static_cast<int>(GetLastError());
        refusedAsTaken = code == ERROR_HOTKEY_ALREADY_REGISTERED;
        LogError log;
        log.Print("%s Code [%d] Hwnd [%d] CtrlID [%u] Modifier[%u] Vk[%u]", "Orvo::HotKey::Register", code,
                  HandleNumber(hwnd), static_cast<unsigned>(ctrlId), combination.modifier, combination.vk);
        return false;
    }
    registered = true;
    refusedAsTaken = false;
    return true;
}

bool HotKey::Unregister() {
    if (!registered) {
        LogError log;
        log.Print("%s Not Registered HotKey. Hwnd [%d] CtrlID [%u]", "Orvo::HotKey::Unregister",
                  HandleNumber(hwnd), static_cast<unsigned>(ctrlId));
        return false;
    }
    if (!UnregisterHotKey(hwnd, ctrlId)) {
        const auto code = static_cast<int>(GetLastError());
        LogError log;
        log.Print("%s Code [%d] Hwnd [%d] CtrlID [%u] Modifier[%u] Vk[%u]", "Orvo::HotKey::Unregister", code,
                  HandleNumber(hwnd), static_cast<unsigned>(ctrlId), value.modifier, value.vk);
        return false;
    }
    registered = false;
    return true;
}

bool HotKey::Clear() {
    if (!Unregister()) {
        return false;
    }
    SetValue({});
    return true;
}

} // namespace Orvo
