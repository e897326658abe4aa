// A tiny window program of the driver's own, so that its smoke test does not depend on the
// application: an edit field, a button that shows the typed text in a message box, and Alt+F4.
#include "SmokeWindowIds.h"

#include <windows.h>

namespace {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        // For a child window the menu argument carries the control id, by which the WM_COMMAND
        // branch and the test find the control.
        HWND edit =
            CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 260, 24,
                            hwnd, reinterpret_cast<HMENU>(kSmokeEditId), cs->hInstance, nullptr);
        CreateWindowExA(0, "BUTTON", "&Hello", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 10, 44,
                        100, 26, hwnd, reinterpret_cast<HMENU>(kSmokeHelloId), cs->hInstance, nullptr);
        SetFocus(edit);
        return 0;
    }
    case WM_COMMAND:
        // The edit field sends its own notifications through WM_COMMAND, so the id has to be
        // checked.
        if (LOWORD(wParam) == kSmokeHelloId) {
            char text[256] = {};
            // Longer text is cut to 255 characters plus the terminator.
            GetDlgItemTextA(hwnd, kSmokeEditId, text, sizeof text);
            // Returns only once the box is answered; its own message loop keeps the program
            // responding meanwhile.
            MessageBoxA(hwnd, text, "Gui smoke", MB_OK | MB_ICONINFORMATION);
        }
        return 0;
    case WM_DESTROY:
        // Alt+F4 ends here: the default handling turns it into WM_CLOSE and destroys the window.
        // Without this post the loop in WinMain would go on with no window.
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "GuiSmokeWindow";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, wc.lpszClassName, "Gui smoke", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, 300, 120, nullptr, nullptr, instance, nullptr);
    ShowWindow(hwnd, show);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // Gives the plain window a dialog's keyboard handling: Alt+H presses "&Hello" and Tab
        // moves between the controls. A message handled here has already been processed and must
        // not be dispatched again.
        if (!IsDialogMessageA(hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // The loop ended on WM_QUIT, whose wParam is the value given to PostQuitMessage: 0, the exit
    // code the smoke test expects.
    return static_cast<int>(msg.wParam);
}
