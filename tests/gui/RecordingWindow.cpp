/*
 * Ties a window to its C++ object, so that the static window procedure can store watched messages
 * in that object. The object's address travels through the creation parameters into the window's
 * user data, and each later message finds it there. Recording only observes: the default handling
 * follows in each case.
 */
#include "RecordingWindow.h"

#include <algorithm>

namespace gui {

namespace {

constexpr wchar_t kClassName[] = L"VantrelRecordingWindow";

void RegisterClassOnce(WNDPROC procedure) {
    // A class name can be registered only once per process, so later windows reuse the result of
    // the first call.
    static const bool registered = [procedure] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClassName;
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
}

} // namespace

RecordingWindow::RecordingWindow(std::initializer_list<UINT> watched) : watched_(watched) {
    RegisterClassOnce(&RecordingWindow::Procedure);
    hwnd_ = CreateWindowExW(0, kClassName, L"Recording window", WS_OVERLAPPEDWINDOW, 100, 100, 320, 200,
                            nullptr, nullptr, GetModuleHandleW(nullptr), this);
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
}

RecordingWindow::~RecordingWindow() {
    if (hwnd_ != nullptr) {
        // Messages sent during destruction still reach the procedure; the vectors it uses are
        // alive until this body ends.
        DestroyWindow(hwnd_);
    }
}

LRESULT CALLBACK RecordingWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Null for messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO; those are not
    // recorded.
    if (self != nullptr &&
        std::find(self->watched_.begin(), self->watched_.end(), message) != self->watched_.end()) {
        self->received_.push_back({message, wParam, lParam});
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace gui
