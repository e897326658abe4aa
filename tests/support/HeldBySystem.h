#pragma once

#include "orvo/HotKeyValue.h"

#include <windows.h>

// Whether anyone holds the combination now: a registration of our own for it is refused.
inline bool HeldBySystem(const HotKeyValue& value) {
    constexpr int kProbeId = 0xBFF0;
    if (RegisterHotKey(nullptr, kProbeId, value.modifier, value.vk)) {
        UnregisterHotKey(nullptr, kProbeId);
        return false;
    }
    return true;
}
