#include "ScreenPixels.h"

#include "Driver.h"
#include "orvo/ScopedOwners.h"

namespace gui {
namespace {

// Copies from the source DC into a top-down 32-bit section and reads it back.
Pixels Read(HDC source, int x, int y, int width, int height) {
    Pixels pixels;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const Orvo::ScopedMemoryDC memory(CreateCompatibleDC(source));
    const Orvo::ScopedGdiObject<HBITMAP> bitmap(
        CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!memory || !bitmap) {
        return pixels;
    }
    const Orvo::ScopedSelection selected(memory.Get(), bitmap.Get());
    if (BitBlt(memory.Get(), 0, 0, width, height, source, x, y, SRCCOPY)) {
        GdiFlush();
        const auto* bgrx = static_cast<const DWORD*>(bits);
        pixels.width = width;
        pixels.height = height;
        for (int i = 0; i < width * height; ++i) {
            const DWORD value = bgrx[i];
            pixels.values.push_back(RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF));
        }
    }
    return pixels;
}

} // namespace

Pixels ScreenPixels(const RECT& screen) {
    const Orvo::ScopedWindowDC dc(nullptr);
    return Read(dc.Get(), screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top);
}

Pixels DrawnPixels(const Pixels& background, const std::function<void(HDC)>& draw) {
    // Drawn on a window of its own, so that it takes the same way to the screen as a program's
    // drawing on its window does (a memory bitmap blends an icon's edges differently).
    const int left = GetSystemMetrics(SM_CXSCREEN) - background.width - 8;
    const int top = GetSystemMetrics(SM_CYSCREEN) - background.height - 8;
    HWND canvas =
        CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, left, top,
                        background.width, background.height, nullptr, nullptr, nullptr, nullptr);
    Pixels pixels;
    if (canvas == nullptr) {
        return pixels;
    }
    UpdateWindow(canvas);
    {
        const Orvo::ScopedWindowDC dc(canvas);
        for (int y = 0; y < background.height; ++y) {
            for (int x = 0; x < background.width; ++x) {
                SetPixel(dc.Get(), x, y, background.At(x, y));
            }
        }
        draw(dc.Get());
        GdiFlush();
    }
    // The window's drawing reaches the screen a moment later; the drawing changes something.
    const RECT area{left, top, left + background.width, top + background.height};
    WaitUntil(
        [&] {
            pixels = ScreenPixels(area);
            return pixels != background && pixels.values.size() == background.values.size();
        },
        2s);
    pixels = ScreenPixels(area);
    DestroyWindow(canvas);
    return pixels;
}

} // namespace gui
