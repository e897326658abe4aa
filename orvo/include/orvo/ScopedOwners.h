#pragma once

// Owners of system objects used within one scope: each gives its object back when the scope ends,
// on every path out of it, a failed test assertion included.

#include <windows.h>

#include <objbase.h>

#include <utility>

namespace Orvo {

// One owned value of a kind the traits describe: Empty() holds nothing, Valid() tells whether a
// value is to be given back, Close() gives it back.
template <typename Traits> class Scoped {
public:
    using Value = typename Traits::Value;

    Scoped() = default;
    explicit Scoped(Value value) : value_(value) {}
    ~Scoped() { Reset(); }
    Scoped(Scoped&& other) noexcept : value_(std::exchange(other.value_, Traits::Empty())) {}
    Scoped& operator=(Scoped&& other) noexcept {
        if (this != &other) {
            Reset(std::exchange(other.value_, Traits::Empty()));
        }
        return *this;
    }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

    Value Get() const { return value_; }
    explicit operator bool() const { return Traits::Valid(value_); }

    void Reset(Value value = Traits::Empty()) {
        if (Traits::Valid(value_)) {
            Traits::Close(value_);
        }
        value_ = value;
    }

private:
    Value value_ = Traits::Empty();
};

struct HandleTraits {
    using Value = HANDLE;
    static Value Empty() { return nullptr; }
    // Creating functions answer null or INVALID_HANDLE_VALUE for a failure, depending on the function.
    static bool Valid(Value value) { return value != nullptr && value != INVALID_HANDLE_VALUE; }
    static void Close(Value value) { CloseHandle(value); }
};
using ScopedHandle = Scoped<HandleTraits>;

// A search of a folder, from FindFirstFile.
struct FindTraits {
    using Value = HANDLE;
    static Value Empty() { return INVALID_HANDLE_VALUE; }
    static bool Valid(Value value) { return value != INVALID_HANDLE_VALUE; }
    static void Close(Value value) { FindClose(value); }
};
using ScopedFind = Scoped<FindTraits>;

struct RegistryKeyTraits {
    using Value = HKEY;
    static Value Empty() { return nullptr; }
    static bool Valid(Value value) { return value != nullptr; }
    static void Close(Value value) { RegCloseKey(value); }
};
using ScopedRegistryKey = Scoped<RegistryKeyTraits>;

struct IconTraits {
    using Value = HICON;
    static Value Empty() { return nullptr; }
    // ExtractIcon answers 1, not null, for a file that is no icon container at all.
    static bool Valid(Value value) { return reinterpret_cast<UINT_PTR>(value) > 1; }
    static void Close(Value value) { DestroyIcon(value); }
};
using ScopedIcon = Scoped<IconTraits>;

struct LibraryTraits {
    using Value = HMODULE;
    static Value Empty() { return nullptr; }
    static bool Valid(Value value) { return value != nullptr; }
    static void Close(Value value) { FreeLibrary(value); }
};
using ScopedLibrary = Scoped<LibraryTraits>;

// Memory the shell or COM allocated for the caller (an item id list, a string).
template <typename Pointer> struct ComMemoryTraits {
    using Value = Pointer;
    static Value Empty() { return nullptr; }
    static bool Valid(Value value) { return value != nullptr; }
    static void Close(Value value) { CoTaskMemFree(value); }
};
template <typename Pointer> using ScopedComMemory = Scoped<ComMemoryTraits<Pointer>>;

// A device context made for drawing off the screen, from CreateCompatibleDC.
struct MemoryDCTraits {
    using Value = HDC;
    static Value Empty() { return nullptr; }
    static bool Valid(Value value) { return value != nullptr; }
    static void Close(Value value) { DeleteDC(value); }
};
using ScopedMemoryDC = Scoped<MemoryDCTraits>;

// A pen, brush, font, bitmap or region the caller created (not a stock object).
template <typename Object> struct GdiObjectTraits {
    using Value = Object;
    static Value Empty() { return nullptr; }
    static bool Valid(Value value) { return value != nullptr; }
    static void Close(Value value) { DeleteObject(value); }
};
template <typename Object> using ScopedGdiObject = Scoped<GdiObjectTraits<Object>>;

// An object selected into a device context, the one it replaced selected again at the end. Declared
// after the owner of the object, so that the object is no longer selected when it is deleted.
class ScopedSelection {
public:
    ScopedSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~ScopedSelection() {
        if (previous_ != nullptr) {
            SelectObject(dc_, previous_);
        }
    }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A mutex waited for and held by this thread while the owner lives.
class ScopedMutexHold {
public:
    explicit ScopedMutexHold(HANDLE mutex) : mutex_(mutex) {
        const DWORD waited = WaitForSingleObject(mutex_, INFINITE);
        // An abandoned mutex is held as well: its last owner ended without releasing it.
        held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
    ~ScopedMutexHold() {
        if (held_) {
            ReleaseMutex(mutex_);
        }
    }
    ScopedMutexHold(const ScopedMutexHold&) = delete;
    ScopedMutexHold& operator=(const ScopedMutexHold&) = delete;

private:
    HANDLE mutex_;
    bool held_ = false;
};

// A window's device context (the screen's for a null window), from GetDC.
class ScopedWindowDC {
public:
    explicit ScopedWindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~ScopedWindowDC() {
        if (dc_ != nullptr) {
            ReleaseDC(window_, dc_);
        }
    }
    ScopedWindowDC(const ScopedWindowDC&) = delete;
    ScopedWindowDC& operator=(const ScopedWindowDC&) = delete;

    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// The painting of a window's invalid region, from BeginPaint to EndPaint.
class ScopedPaint {
public:
    explicit ScopedPaint(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~ScopedPaint() { EndPaint(window_, &paint_); }
    ScopedPaint(const ScopedPaint&) = delete;
    ScopedPaint& operator=(const ScopedPaint&) = delete;

    HDC Get() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// A critical section held by this thread while the owner lives.
class ScopedLock {
public:
    explicit ScopedLock(CRITICAL_SECTION& section) : section_(section) { EnterCriticalSection(&section_); }
    ~ScopedLock() { LeaveCriticalSection(&section_); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    CRITICAL_SECTION& section_;
};

} // namespace Orvo
