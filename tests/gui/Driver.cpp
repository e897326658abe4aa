#include "Driver.h"

#include "Png.h"
#include "ScreenPixels.h"
#include "UnixProgram.h"

#include <cstdint>
#include <thread>

namespace gui {
namespace {

constexpr Timeout kPollInterval = 20ms;

// What driving Wine needs beyond waiting for what the test can see, in one place.
//
// Whenever the X pointer enters another window, or the X input focus moves, the X server reports the
// keyboard as it knows it, and Wine makes that its own: every key pressed through SendInput since is
// released, whenever the report is handled. A modifier held across such a move and seen released
// shows that the report has come and gone, so that keys pressed after it stay down. Right Ctrl:
// programs under test take a lone modifier for nothing.
constexpr WORD kKeyboardReportProbe = VK_RCONTROL;
// How long the report may take when one is due; past it, the move is taken as one that brought none.
// A window that is the foreground already, without the X focus, may still have the report of its
// own activation to come, or none: it gets the same bound, since in a full parallel run a report came
// after a shorter one (500 ms) had passed and released the Ctrl of the key the test pressed next.
constexpr Timeout kKeyboardReportBound = 2s;
// After a report, how long no further one must come for the change to be taken as settled.
constexpr Timeout kNoFurtherReport = 100ms;
// Programs read modifiers with GetAsyncKeyState when they handle a key's message, so keys and
// buttons are sent at a typist's pace: the modifier state they read is the one of that key.
constexpr Timeout kInputPace = 15ms;
// A report releases only the keys the X server does not hold itself: the modifiers, which stay down
// while other input goes on, are pressed on the X side (xdotool, through the X test extension) and
// reach the program as a real keyboard's keys do, through the window that has the X input focus.
// How long starting the Linux program and Wine's taking in of its key may take on a loaded machine.
constexpr Timeout kXKeyBound = 10s;

// Holds the probe, does what may bring a keyboard report, and waits for the report to release it.
template <typename Action> void AwaitingKeyboardReport(Action action, Timeout bound = kKeyboardReportBound);

void PumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void SendKey(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    switch (vk) {
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_RCONTROL:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_DIVIDE:
    case VK_NUMLOCK:
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
        break;
    default:
        break;
    }
    SendInput(1, &input, sizeof input);
    std::this_thread::sleep_for(kInputPace);
}

// The X name of a modifier the tests hold down, or null for a key sent through SendInput. Right Ctrl
// is the keyboard report's probe, which a report must be able to release.
const char* XModifierName(WORD vk) {
    switch (vk) {
    case VK_CONTROL:
    case VK_LCONTROL:
        return "Control_L";
    case VK_SHIFT:
    case VK_LSHIFT:
        return "Shift_L";
    case VK_RSHIFT:
        return "Shift_R";
    case VK_MENU:
    case VK_LMENU:
        return "Alt_L";
    case VK_LWIN:
        return "Super_L";
    default:
        return nullptr;
    }
}

// The exit status of the Linux side's press when no program's window has the X input focus.
constexpr int kNoXFocus = 100;
// How long Wine may take in a key before the driver asks the X server whether the window the key
// went to still has the X focus. Only a pace for those questions: the answer decides.
constexpr Timeout kAskXFocusAfter = 200ms;

// A shell condition: a program's window (one with a process id, not the root window) has the X
// input focus.
std::string XFocusOnAProgram() {
    return XDOTOOL " getwindowfocus -f getwindowpid >/dev/null 2>&1";
}

bool IsDown(WORD vk) {
    return (GetAsyncKeyState(vk) & 0x8000) != 0;
}

// Presses the modifier on the X side and waits until Wine has taken it in from the window that has
// the X input focus; false when the key has not reached Wine that way, and is to be sent through
// SendInput too. The X server hands keys to the window with its input focus, and gives that focus to
// the root window when the focused window goes away (a launched console program's window that
// closes): there a key reaches none of Wine's windows, and no hot key, and so does a key handed to the
// window as it goes. A Windows keyboard's keys reach the system whatever has the focus, as SendInput's
// do. The key is held on the X side all the same, so that a report, when a window of Wine's gets the
// X focus later (that console window, shown late), finds it held.
bool PressOnX(WORD vk, const char* name) {
    const auto status = RunOnLinux(XDOTOOL " keydown " + std::string(name) + " && if " + XFocusOnAProgram() +
                                       "; then :; else exit " + std::to_string(kNoXFocus) + "; fi",
                                   kXKeyBound);
    if (status == kNoXFocus) {
        return false;
    }
    if (!status) {
        return true;
    }
    const auto pressed = std::chrono::steady_clock::now();
    WaitUntil(
        [&] {
            return IsDown(vk) || (std::chrono::steady_clock::now() - pressed >= kAskXFocusAfter &&
                                  RunOnLinux(XFocusOnAProgram(), kXKeyBound) != 0);
        },
        kXKeyBound);
    return IsDown(vk);
}

// Releases the modifier on both sides. A key that closes a window (Alt+O on a dialog's button) can
// leave the X input focus on no window of Wine's, where the X release reaches no program: the release
// goes to the program through SendInput, then to the X server, whose release Wine hands on as a
// second one when one of its windows has the focus (a modifier's release twice; programs under test
// take a modifier's messages for nothing). The X release is done before any later key.
void ReleaseOnBothSides(WORD vk, const char* name) {
    SendKey(vk, true);
    RunOnLinux(std::string(XDOTOOL " keyup ") + name, kXKeyBound);
}

void SendMouse(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
    std::this_thread::sleep_for(kInputPace);
}

template <typename Action> void AwaitingKeyboardReport(Action action, Timeout bound) {
    const auto released = [](Timeout within) {
        return WaitUntil([] { return (GetAsyncKeyState(kKeyboardReportProbe) & 0x8000) == 0; }, within);
    };
    SendKey(kKeyboardReportProbe, false);
    action();
    if (!released(bound)) {
        SendKey(kKeyboardReportProbe, true);
        return;
    }
    // One change can bring two reports (a window shown under the pointer, then given the focus):
    // the reports are over once the probe stays down for a while.
    for (;;) {
        SendKey(kKeyboardReportProbe, false);
        if (!released(kNoFurtherReport)) {
            SendKey(kKeyboardReportProbe, true);
            return;
        }
    }
}

struct WindowQuery {
    DWORD processId;
    const std::wstring* className;
    const std::wstring* title;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM param) {
    auto* query = reinterpret_cast<WindowQuery*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != query->processId || !IsWindowVisible(hwnd)) {
        return TRUE;
    }
    wchar_t cls[256] = {};
    GetClassNameW(hwnd, cls, 256);
    if (!query->className->empty() && *query->className != cls) {
        return TRUE;
    }
    if (!query->title->empty() && *query->title != WindowText(hwnd)) {
        return TRUE;
    }
    query->found = hwnd;
    return FALSE;
}

struct ThreadWindowQuery {
    const std::wstring* className;
    const std::wstring* title;
    HWND found;
};

bool Matches(HWND hwnd, const std::wstring& className, const std::wstring& title) {
    wchar_t cls[256] = {};
    GetClassNameW(hwnd, cls, 256);
    return IsWindowVisible(hwnd) && (className.empty() || className == cls) &&
           (title.empty() || title == WindowText(hwnd));
}

BOOL CALLBACK MatchThreadWindow(HWND hwnd, LPARAM param) {
    auto* query = reinterpret_cast<ThreadWindowQuery*>(param);
    if (!Matches(hwnd, *query->className, *query->title)) {
        return TRUE;
    }
    query->found = hwnd;
    return FALSE;
}

BOOL CALLBACK PostClose(HWND hwnd, LPARAM) {
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
    return TRUE;
}

} // namespace

WindowThread::WindowThread(std::function<void()> run) : ended_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    const Orvo::ScopedHandle started(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    thread_ = std::thread([this, started = started.Get(), run = std::move(run)] {
        threadId_ = GetCurrentThreadId();
        SetEvent(started);
        run();
        SetEvent(ended_.Get());
    });
    WaitForSingleObject(started.Get(), INFINITE);
}

WindowThread::~WindowThread() {
    // A test that failed half-way leaves its dialogs open: close them as a user would, innermost
    // first, until the function returns.
    while (!WaitForEnd(200ms)) {
        EnumThreadWindows(threadId_, PostClose, 0);
    }
    thread_.join();
}

bool WindowThread::WaitForEnd(Timeout timeout) {
    return WaitForSingleObject(ended_.Get(), static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

HWND WaitForThreadWindow(DWORD threadId, const std::wstring& className, const std::wstring& title,
                         Timeout timeout) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            ThreadWindowQuery query{&className, &title, nullptr};
            EnumThreadWindows(threadId, MatchThreadWindow, reinterpret_cast<LPARAM>(&query));
            found = query.found;
            return found != nullptr;
        },
        timeout);
    return found;
}

Process::Process(const std::filesystem::path& exe, const std::wstring& arguments,
                 const std::filesystem::path& workingDirectory) {
    std::wstring commandLine = L"\"" + exe.wstring() + L"\"";
    if (!arguments.empty()) {
        commandLine += L" " + arguments;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        workingDirectory.c_str(), &startup, &info)) {
        return;
    }
    const Orvo::ScopedHandle mainThread(info.hThread);
    process_.Reset(info.hProcess);
    id_ = info.dwProcessId;
    threadId_ = info.dwThreadId;
    WaitForInputIdle(process_.Get(), 10000);
}

Process::~Process() {
    if (process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.Get(), 1);
        WaitForSingleObject(process_.Get(), 5000);
    }
}

std::optional<DWORD> Process::WaitForExit(Timeout timeout) const {
    if (!process_ ||
        WaitForSingleObject(process_.Get(), static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.Get(), &code);
    return code;
}

bool WaitUntil(const std::function<bool()>& condition, Timeout timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        PumpMessages();
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

HWND FindTopWindow(DWORD processId, const std::wstring& className, const std::wstring& title) {
    WindowQuery query{processId, &className, &title, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

HWND WaitForWindow(DWORD processId, const std::wstring& className, const std::wstring& title,
                   Timeout timeout) {
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindTopWindow(processId, className, title)) != nullptr; }, timeout);
    return found;
}

HWND WaitForMessageBox(DWORD processId, const std::wstring& caption, Timeout timeout) {
    return WaitForWindow(processId, L"#32770", caption, timeout);
}

std::wstring MessageBoxText(HWND box) {
    return ControlText(box, 0xFFFF);
}

bool AnswerMessageBox(HWND box, int buttonId) {
    HWND button = GetDlgItem(box, buttonId);
    if (!button) {
        return false;
    }
    SendMessageW(button, BM_CLICK, 0, 0);
    return WaitUntil([&] { return !IsWindow(box); }, 5s);
}

std::wstring WindowText(HWND window) {
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

std::wstring ControlText(HWND dialog, int controlId) {
    HWND control = GetDlgItem(dialog, controlId);
    return control ? WindowText(control) : std::wstring();
}

std::vector<std::wstring> ListBoxItems(HWND listBox) {
    std::vector<std::wstring> items;
    const auto count = SendMessageW(listBox, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const auto length = SendMessageW(listBox, LB_GETTEXTLEN, i, 0);
        std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
        const auto copied = SendMessageW(listBox, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        item.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
        items.push_back(item);
    }
    return items;
}

namespace {

// Whether the window is the foreground and its thread has handled its activation: the activation
// first gives the focus to the window itself and a dialog then hands it to its control, so a message
// the thread answers after that shows the handing over is done.
bool HasTheKeyboard(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    DWORD_PTR answer = 0;
    return GetForegroundWindow() == window &&
           SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &answer) &&
           GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && info.hwndActive == window &&
           (info.hwndFocus == window || IsChild(window, info.hwndFocus));
}

// Whether the X input focus is on the X window Wine shows the window in (Wine names it in a property
// of the window).
bool HoldsTheXFocus(HWND window) {
    const auto xWindow = reinterpret_cast<std::uintptr_t>(GetPropW(window, L"__wine_x11_whole_window"));
    return xWindow != 0 &&
           RunOnLinux(XDOTOOL " getwindowfocus -f | grep -qx " + std::to_string(xWindow), kXKeyBound) == 0;
}

} // namespace

bool Activate(HWND window) {
    // GetAsyncKeyState also tells a key pressed since the previous query, by anyone on the desktop:
    // the presses of earlier input, this test's or an earlier test's, are queried away here, so that
    // a program reading modifiers sees only the keys pressed from now on.
    for (int vk = 1; vk < 256; ++vk) {
        GetAsyncKeyState(vk);
    }
    // A window that has the keyboard on both sides already moves nothing: the X server sends no
    // report. One of its own activation may still be on its way, and releases nothing the test holds
    // then: the modifiers are held on the X side, since the X focus is on a window of Wine's.
    if (HasTheKeyboard(window) && HoldsTheXFocus(window)) {
        return true;
    }
    // Foreground alone is not enough: keys go to the thread's focus, which the window's own thread
    // sets once it has handled its activation.
    const auto activate = [&] {
        SetForegroundWindow(window);
        return WaitUntil([&] { return HasTheKeyboard(window); }, 5s);
    };
    // Wine moves the X input focus along, which brings a keyboard report.
    bool active = false;
    AwaitingKeyboardReport([&] { active = activate(); });
    return active;
}

void KeyDown(WORD vk) {
    if (const char* name = XModifierName(vk)) {
        if (!PressOnX(vk, name)) {
            SendKey(vk, false);
        }
    } else {
        SendKey(vk, false);
    }
}
void KeyUp(WORD vk) {
    if (const char* name = XModifierName(vk)) {
        ReleaseOnBothSides(vk, name);
    } else {
        SendKey(vk, true);
    }
}

void PressKey(WORD vk) {
    KeyDown(vk);
    KeyUp(vk);
}

void PressCombination(std::initializer_list<WORD> modifiers, WORD vk) {
    for (WORD m : modifiers) {
        KeyDown(m);
    }
    PressKey(vk);
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) {
        KeyUp(*it);
    }
}

void TypeText(const std::wstring& text) {
    for (wchar_t ch : text) {
        INPUT inputs[2]{};
        for (int i = 0; i < 2; ++i) {
            inputs[i].type = INPUT_KEYBOARD;
            inputs[i].ki.wScan = ch;
            inputs[i].ki.dwFlags = KEYEVENTF_UNICODE | (i ? KEYEVENTF_KEYUP : 0);
        }
        SendInput(2, inputs, sizeof(INPUT));
        std::this_thread::sleep_for(kInputPace);
    }
}

namespace {

HWND TopLevelAt(POINT screen) {
    HWND window = WindowFromPoint(screen);
    return window ? GetAncestor(window, GA_ROOT) : nullptr;
}

} // namespace

void MoveMouse(POINT screen) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(screen.x, 65535, width - 1);
    input.mi.dy = MulDiv(screen.y, 65535, height - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    POINT from{};
    GetCursorPos(&from);
    const auto move = [&] { SendInput(1, &input, sizeof input); };
    // Wine moves the X pointer along; entering another of its windows brings a keyboard report.
    const HWND target = TopLevelAt(screen);
    if (target != TopLevelAt(from) && target != GetDesktopWindow()) {
        AwaitingKeyboardReport(move);
    } else {
        move();
        std::this_thread::sleep_for(kInputPace);
    }
}

void Click(POINT screen, bool right) {
    MoveMouse(screen);
    SendMouse(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
    SendMouse(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
}

void DoubleClick(POINT screen) {
    Click(screen);
    Click(screen);
}

POINT CentreOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::filesystem::path ArtifactDirectory() {
    wchar_t dir[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"VANTREL_ARTIFACTS", dir, MAX_PATH);
    std::filesystem::path path =
        (length > 0 && length < MAX_PATH) ? std::filesystem::path(dir) : std::filesystem::current_path();
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path;
}

bool SaveScreenshot(HWND window, const std::wstring& fileName) {
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (window) {
        GetWindowRect(window, &r);
    }
    if (r.right <= r.left || r.bottom <= r.top) {
        return false;
    }
    const Pixels pixels = ScreenPixels(r);
    if (pixels.values.empty()) {
        return false;
    }
    std::vector<std::uint8_t> rgb;
    rgb.reserve(pixels.values.size() * 3);
    for (const COLORREF value : pixels.values) {
        rgb.push_back(GetRValue(value));
        rgb.push_back(GetGValue(value));
        rgb.push_back(GetBValue(value));
    }
    return WritePng((ArtifactDirectory() / fileName).wstring(), pixels.width, pixels.height, rgb);
}

} // namespace gui
