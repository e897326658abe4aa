// The baseline: a program that shows one empty modal dialog, built from an in-memory template of the
// main dialog's size, and does nothing else.
#include <windows.h>

#include <cstdint>

namespace {

INT_PTR CALLBACK EmptyProc(HWND dialog, UINT message, WPARAM first, LPARAM) {
    if (message == WM_COMMAND && LOWORD(first) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // DLGTEMPLATE, then empty menu and class, the caption, and no controls.
    alignas(DWORD) std::uint16_t buffer[64] = {};
    auto* dialogTemplate = reinterpret_cast<DLGTEMPLATE*>(buffer);
    dialogTemplate->style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialogTemplate->cx = 329;
    dialogTemplate->cy = 115;
    std::uint16_t* rest = reinterpret_cast<std::uint16_t*>(dialogTemplate + 1);
    *rest++ = 0;
    *rest++ = 0;
    for (const char* title = "Empty"; *title != '\0'; ++title) {
        *rest++ = static_cast<std::uint16_t>(*title);
    }
    *rest = 0;
    DialogBoxIndirectParamW(instance, dialogTemplate, nullptr, EmptyProc, 0);
    return 0;
}
