// The baseline: a program that shows one empty modal dialog, built from an in-memory template of the
// main dialog's size, and does nothing else.
#include "EmptyDialogTemplate.h"

#include <windows.h>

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
    ShowEmptyDialog(instance, "Empty", EmptyProc);
    return 0;
}
