#pragma once

// Drives real programs under Wine as a user would: starts them in a fresh folder, finds their
// windows, sends real keyboard and mouse input (through SendInput, and the modifier keys through the
// X server as a real keyboard's), reads what they show, answers their message boxes and takes
// screenshots.

#include "TempFolder.h"
#include "orvo/ScopedOwners.h"

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace gui {

using namespace std::chrono_literals;
using Timeout = std::chrono::milliseconds;
inline constexpr Timeout kDefaultTimeout = 15s;

using ::TempFolder;

// A program started under test. It is terminated on destruction if it still runs.
class Process {
public:
    Process(const std::filesystem::path& exe, const std::wstring& arguments,
            const std::filesystem::path& workingDirectory);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Started() const { return static_cast<bool>(process_); }
    DWORD Id() const { return id_; }
    DWORD ThreadId() const { return threadId_; }
    HANDLE Handle() const { return process_.Get(); }
    // The exit code once the program has ended within the timeout.
    std::optional<DWORD> WaitForExit(Timeout timeout = kDefaultTimeout) const;

private:
    Orvo::ScopedHandle process_;
    DWORD id_ = 0;
    DWORD threadId_ = 0;
};

// Runs a function that shows windows (a modal dialog, say) on a thread of its own, as a program's
// user-interface thread, while the test drives them from its own thread. On destruction it closes
// whatever windows that thread still shows and joins it.
class WindowThread {
public:
    explicit WindowThread(std::function<void()> run);
    ~WindowThread();
    WindowThread(const WindowThread&) = delete;
    WindowThread& operator=(const WindowThread&) = delete;

    // True once the function has returned within the timeout.
    bool WaitForEnd(Timeout timeout = kDefaultTimeout);
    DWORD ThreadId() const { return threadId_; }

private:
    std::thread thread_;
    Orvo::ScopedHandle ended_;
    DWORD threadId_ = 0;
};

// The first visible top-level window of this process's thread with the class and title (empty: any).
HWND WaitForThreadWindow(DWORD threadId, const std::wstring& className, const std::wstring& title,
                         Timeout timeout = kDefaultTimeout);

// Polls until the condition holds or the timeout passes; pumps this thread's messages meanwhile.
bool WaitUntil(const std::function<bool()>& condition, Timeout timeout = kDefaultTimeout);

// The first visible top-level window of the process with the class (empty: any) and title (empty: any).
HWND FindTopWindow(DWORD processId, const std::wstring& className, const std::wstring& title);
HWND WaitForWindow(DWORD processId, const std::wstring& className, const std::wstring& title,
                   Timeout timeout = kDefaultTimeout);
// A message box is a top-level dialog of the process with that caption.
HWND WaitForMessageBox(DWORD processId, const std::wstring& caption, Timeout timeout = kDefaultTimeout);
// The message box's text (its static control 65535).
std::wstring MessageBoxText(HWND box);
// Presses one of the box's buttons (IDOK, IDYES, IDNO, ...) as a click would.
bool AnswerMessageBox(HWND box, int buttonId);

std::wstring WindowText(HWND window);
std::wstring ControlText(HWND dialog, int controlId);
std::vector<std::wstring> ListBoxItems(HWND listBox);

// Brings the window to the foreground, so that keyboard input goes to it.
bool Activate(HWND window);

// Keyboard input, as a user presses keys. Ctrl, Shift, Alt and the Win key go through the X server.
void KeyDown(WORD vk);
void KeyUp(WORD vk);
void PressKey(WORD vk);
// Holds the modifiers down in order, presses the key, releases in reverse order.
void PressCombination(std::initializer_list<WORD> modifiers, WORD vk);
// Types the text character by character as Unicode keystrokes.
void TypeText(const std::wstring& text);

// Mouse input at screen coordinates.
void MoveMouse(POINT screen);
void Click(POINT screen, bool right = false);
void DoubleClick(POINT screen);
// The centre of a window or control, in screen coordinates.
POINT CentreOf(HWND window);

// Saves a PNG of the window's rectangle (null: the whole screen) under ArtifactDirectory().
bool SaveScreenshot(HWND window, const std::wstring& fileName);
// Where the test run keeps its screenshots: VANTREL_ARTIFACTS, else the current directory.
std::filesystem::path ArtifactDirectory();

} // namespace gui
