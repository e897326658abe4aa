#pragma once

// The baselines' window: one modal dialog of the main dialog's size, built from an in-memory
// template with no controls.

#include <windows.h>

#include <cstdint>

inline INT_PTR ShowEmptyDialog(HINSTANCE instance, const char* title, DLGPROC procedure) {
    // DLGTEMPLATE, then empty menu and class, the caption, and no controls.
    alignas(DWORD) std::uint16_t buffer[64] = {};
    auto* dialogTemplate = reinterpret_cast<DLGTEMPLATE*>(buffer);
    dialogTemplate->style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialogTemplate->cx = 329;
    dialogTemplate->cy = 115;
    std::uint16_t* rest = reinterpret_cast<std::uint16_t*>(dialogTemplate + 1);
    *rest++ = 0;
    *rest++ = 0;
    for (; *title != '\0'; ++title) {
        *rest++ = static_cast<std::uint16_t>(*title);
    }
    *rest = 0;
    return DialogBoxIndirectParamW(instance, dialogTemplate, nullptr, procedure, 0);
}
