#pragma once

#include <cstdint>

// A key combination: the system's modifier bits (1 Alt, 2 Ctrl, 4 Shift, 8 Win) and a virtual-key
// code. {0, 0} is "no hot key" everywhere in the program.
struct HotKeyValue {
    std::uint32_t modifier = 0;
    std::uint32_t vk = 0;

    // Modifier bits alone never make a hot key: only a key can be registered.
    bool HasKey() const { return vk != 0; }

    bool operator==(const HotKeyValue&) const = default;
};
