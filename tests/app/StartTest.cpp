// One copy per user: a second start hands over to the first; every way the program ends gives its
// hot keys back; and a long list is drawn before its hot keys are registered.
#include "ErrorLog.h"
#include "RecordingWindow.h"
#include "TrayArea.h"
#include "VantrelUnderTest.h"

#include "orvo/ScopedOwners.h"

#include <gtest/gtest.h>

#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace app_test;
using namespace std::chrono_literals;

// The combinations of the prepared catalogue.
const struct {
    UINT modifiers;
    UINT key;
} kCombinations[] = {{MOD_CONTROL | MOD_ALT, 'M'}, {MOD_SHIFT | MOD_ALT, VK_F7}};

void PrepareCatalogue(const Workspace& workspace) {
    workspace.WriteCatalogue({ShortCutElement("One", "C:\\one.exe", "", "3|77"),
                              ShortCutElement("Two", "C:\\two.exe", "", "5|118")});
}

// Whether another program can take every combination of the catalogue.
bool CombinationsFree() {
    gui::RecordingWindow other({});
    bool free = true;
    int id = 1;
    for (const auto& combination : kCombinations) {
        if (RegisterHotKey(other.Handle(), id, combination.modifiers, combination.key)) {
            UnregisterHotKey(other.Handle(), id);
        } else {
            free = false;
        }
        ++id;
    }
    return free;
}

TEST(Start, SecondStartBringsTheVisibleFirstForwardAndEnds) {
    Workspace workspace;
    Vantrel first(workspace);
    ASSERT_TRUE(first.Started());
    gui::RecordingWindow other({});
    ASSERT_TRUE(gui::Activate(other.Handle()));

    gui::Process second(VANTREL_EXE, L"", workspace.Folder());
    ASSERT_TRUE(second.Started());
    const auto exitCode = second.WaitForExit();
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_EQ(*exitCode, 0u);
    EXPECT_TRUE(gui::WaitUntil([&] { return GetForegroundWindow() == first.Main(); }));
    EXPECT_TRUE(first.Visible());
    EXPECT_FALSE(TrayIconShown());
}

TEST(Start, SecondStartBringsTheFirstBackFromTheTray) {
    Workspace workspace;
    Vantrel first(workspace);
    ASSERT_TRUE(first.Started());
    first.Minimise();
    ASSERT_TRUE(gui::WaitUntil([] { return TrayIconShown(); }));

    gui::Process second(VANTREL_EXE, L"", workspace.Folder());
    ASSERT_TRUE(second.Started());
    EXPECT_TRUE(second.WaitForExit().has_value());
    EXPECT_TRUE(gui::WaitUntil([&] { return first.Visible(); }));
    EXPECT_TRUE(gui::WaitUntil([&] { return GetForegroundWindow() == first.Main(); }));
    EXPECT_TRUE(gui::WaitUntil([] { return !TrayIconShown(); }));
}

// The tray menu runs a loop of its own that takes every key; brought back while it is open, the
// window must not be left behind a menu that no longer belongs to anything on screen.
TEST(Start, SecondStartWhileTheTrayMenuIsOpenClosesItAndTheWindowTakesTheKeys) {
    Workspace workspace;
    PrepareCatalogue(workspace);
    Vantrel first(workspace);
    ASSERT_TRUE(first.Started());
    first.Minimise();
    const std::optional<POINT> icon = WaitForTrayIcon();
    ASSERT_TRUE(icon.has_value());
    ASSERT_TRUE(OpenTrayMenu(*icon));

    gui::Process second(VANTREL_EXE, L"", workspace.Folder());
    ASSERT_TRUE(second.Started());
    EXPECT_TRUE(second.WaitForExit().has_value());
    ASSERT_TRUE(gui::WaitUntil([&] { return first.Visible(); }));
    EXPECT_TRUE(gui::WaitUntil([] { return !MenuShown(); }));
    gui::SaveScreenshot(nullptr, L"second-start-over-tray-menu.png");
    ASSERT_TRUE(gui::WaitUntil([&] { return GetForegroundWindow() == first.Main(); }));
    // The list has the focus, as it had when the window went to the tray: Down selects its first entry.
    gui::PressKey(VK_DOWN);
    EXPECT_TRUE(gui::WaitUntil([&] { return first.ShownName() == L"One"; }));
    EXPECT_EQ(first.Selection(), 0);
    EXPECT_FALSE(TrayIconShown());
}

// Minimised without the system menu (Win+M, "Show desktop", another program), the window stays on
// the task bar rather than in the tray: a second start shows it again in its place.
TEST(Start, SecondStartRestoresAFirstCopyMinimisedTheOrdinaryWay) {
    for (const int command : {SW_MINIMIZE, SW_SHOWMINNOACTIVE}) {
        SCOPED_TRACE(command);
        Workspace workspace;
        Vantrel first(workspace);
        ASSERT_TRUE(first.Started());
        ShowWindowAsync(first.Main(), command);
        ASSERT_TRUE(gui::WaitUntil([&] { return IsIconic(first.Main()) != FALSE; }));
        gui::RecordingWindow other({});
        ASSERT_TRUE(gui::Activate(other.Handle()));

        gui::Process second(VANTREL_EXE, L"", workspace.Folder());
        ASSERT_TRUE(second.Started());
        const auto exitCode = second.WaitForExit();
        ASSERT_TRUE(exitCode.has_value());
        EXPECT_EQ(*exitCode, 0u);
        EXPECT_TRUE(gui::WaitUntil([&] { return IsIconic(first.Main()) == FALSE; }));
        EXPECT_TRUE(first.Visible());
        EXPECT_TRUE(gui::WaitUntil([&] { return GetForegroundWindow() == first.Main(); }));
        EXPECT_FALSE(TrayIconShown());
    }
}

// A dialog open over the first copy (the editor, the quit question) disables its main window: a
// second start must bring back the dialog the user was in, with the keyboard, not the window that
// can take no key.
TEST(Start, SecondStartGivesTheKeyboardToTheDialogOpenOverTheFirst) {
    struct Case {
        const char* what;
        HWND (*open)(Vantrel& vantrel);
        // Answers the dialog by keys; true when they reached it.
        bool (*answerByKeys)(Vantrel& vantrel, HWND dialog);
    };
    const Case cases[] = {
        {"the editor",
         [](Vantrel& v) {
             v.ClickButton(kAdd);
             return v.WaitForEditor();
         },
         [](Vantrel&, HWND editor) {
             gui::TypeText(L"typed");
             const bool typed =
                 gui::WaitUntil([&] { return gui::ControlText(editor, kEditorName) == L"typed"; }, 5s);
             gui::PressKey(VK_ESCAPE);
             return typed && gui::WaitUntil([&] { return !IsWindow(editor); });
         }},
        {"the quit question",
         [](Vantrel& v) {
             PostMessageW(v.Main(), WM_CLOSE, 0, 0);
             return v.WaitForMessageBox();
         },
         [](Vantrel& v, HWND box) {
             gui::PressKey('N');
             return gui::WaitUntil([&] { return !IsWindow(box); }, 5s) && !v.Ended(500ms);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workspace workspace;
        Vantrel first(workspace);
        ASSERT_TRUE(first.Started());
        const HWND dialog = c.open(first);
        ASSERT_NE(dialog, nullptr);
        gui::RecordingWindow other({});
        ASSERT_TRUE(gui::Activate(other.Handle()));

        gui::Process second(VANTREL_EXE, L"", workspace.Folder());
        ASSERT_TRUE(second.Started());
        EXPECT_TRUE(second.WaitForExit().has_value());
        EXPECT_TRUE(gui::WaitUntil([&] { return GetForegroundWindow() == dialog; }, 5s));
        EXPECT_TRUE(c.answerByKeys(first, dialog));
        EXPECT_TRUE(first.Visible());
    }
}

TEST(Start, QuitQuestionAnsweredNoKeepsRunningAndYesEnds) {
    Workspace workspace;
    PrepareCatalogue(workspace);
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    EXPECT_FALSE(CombinationsFree()) << "held while Vantrel runs";

    vantrel.Activate();
    gui::PressCombination({VK_MENU}, VK_F4);
    EXPECT_EQ(vantrel.AnswerMessageBox(IDNO), L"Are you really quit?");
    EXPECT_FALSE(vantrel.Ended(500ms));
    EXPECT_TRUE(vantrel.Visible());

    // Close in the system menu asks the same question.
    ASSERT_TRUE(vantrel.OpenSystemMenu());
    gui::PressKey('C');
    EXPECT_EQ(vantrel.AnswerMessageBox(IDYES), L"Are you really quit?");
    const auto exitCode = vantrel.Process().WaitForExit();
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_EQ(*exitCode, 0u);
    EXPECT_TRUE(CombinationsFree());
}

TEST(Start, EscapeEndsWithoutQuestionAndFreesTheCombinations) {
    Workspace workspace;
    PrepareCatalogue(workspace);
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    EXPECT_FALSE(CombinationsFree());
    vantrel.Activate();
    gui::PressKey(VK_ESCAPE);
    EXPECT_TRUE(vantrel.Ended());
    EXPECT_FALSE(vantrel.MessageBoxShown());
    EXPECT_TRUE(CombinationsFree());
}

TEST(Start, TrayExitFreesTheCombinations) {
    Workspace workspace;
    PrepareCatalogue(workspace);
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    vantrel.Minimise();
    const std::optional<POINT> icon = WaitForTrayIcon();
    ASSERT_TRUE(icon.has_value());
    ASSERT_TRUE(OpenTrayMenu(*icon));
    gui::PressKey('E');
    EXPECT_TRUE(vantrel.Ended());
    EXPECT_TRUE(CombinationsFree());
}

// The program's log writer: the thread besides the user-interface one that starts in the program's
// own image (the system's threads start in its libraries).
DWORD LogWriterThread(const gui::Process& process) {
    HMODULE image = nullptr;
    DWORD needed = 0;
    MODULEINFO info{};
    if (!K32EnumProcessModules(process.Handle(), &image, sizeof image, &needed) ||
        !K32GetModuleInformation(process.Handle(), image, &info, sizeof info)) {
        return 0;
    }
    using QueryThread = LONG(NTAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    constexpr int kStartAddress = 9; // ThreadQuerySetWin32StartAddress
    const auto query = reinterpret_cast<QueryThread>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationThread")));
    const auto begin = reinterpret_cast<ULONG_PTR>(info.lpBaseOfDll);
    const Orvo::ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot.Get(), &entry); more;
         more = Thread32Next(snapshot.Get(), &entry)) {
        if (entry.th32OwnerProcessID != process.Id() || entry.th32ThreadID == process.ThreadId()) {
            continue;
        }
        const Orvo::ScopedHandle thread(OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID));
        ULONG_PTR start = 0;
        if (thread && query(thread.Get(), kStartAddress, &start, sizeof start, nullptr) == 0 &&
            start >= begin && start < begin + info.SizeOfImage) {
            return entry.th32ThreadID;
        }
    }
    return 0;
}

// When the session ends, the system ends the program once its window has answered WM_ENDSESSION,
// without the exit that writes what the log still holds; Wine sends the message but leaves the
// program running, so the test ends it there. The log writer is held meanwhile, as a busy disk
// would hold it: every record the program wrote before must be in its file all the same.
TEST(Start, RecordsQueuedWhenTheSessionEndsAreWrittenBeforeTheProgramIsEnded) {
    constexpr int kRecords = 40;
    const std::string kRecord = "CVantrelDlg::OnLbnDblclkListParameter() Critical Error. ShotcutName[ ]";
    Workspace workspace;
    const gui::ErrorLog startLog(workspace.Folder(), L"Vantrel");
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    // The first record, about the missing list, started the log.
    ASSERT_TRUE(startLog.WaitForRecord("CVantrelDlg::LoadShortCutList Load Failed CFG. Vantrel.xml"));
    const DWORD writerId = LogWriterThread(vantrel.Process());
    ASSERT_NE(writerId, 0u);
    const Orvo::ScopedHandle writer(OpenThread(THREAD_SUSPEND_RESUME, FALSE, writerId));
    ASSERT_TRUE(writer);
    const gui::ErrorLog log(workspace.Folder(), L"Vantrel");

    ASSERT_NE(SuspendThread(writer.Get()), static_cast<DWORD>(-1));
    // A launch of the entry shown, with none shown, writes one record each time.
    for (int i = 0; i < kRecords; ++i) {
        SendMessageW(vantrel.Main(), WM_COMMAND, MAKEWPARAM(kList, LBN_DBLCLK),
                     reinterpret_cast<LPARAM>(vantrel.Control(kList)));
    }
    // The writer goes on a while after the message has been sent: a program that does not wait for
    // it has answered by then.
    std::thread release([&] {
        std::this_thread::sleep_for(500ms);
        ResumeThread(writer.Get());
    });
    DWORD_PTR answer = 0;
    const auto queried = SendMessageTimeoutW(vantrel.Main(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                             SMTO_NORMAL, 5000, &answer);
    EXPECT_TRUE(queried != 0 && answer != 0) << "the program refused the end of the session";
    SendMessageTimeoutW(vantrel.Main(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &answer);
    TerminateProcess(vantrel.Process().Handle(), 0);
    release.join();
    ASSERT_TRUE(vantrel.Ended());

    EXPECT_EQ(log.Count(kRecord), static_cast<std::size_t>(kRecords))
        << testing::PrintToString(log.Records());
}

// Long enough that registering every hot key takes a while: each entry on a combination of its
// own, so that each is asked of the system.
constexpr int kKeyedShortcuts = 3000;

UINT KeyedModifiers(int entry) {
    return 1 + static_cast<UINT>(entry % 15);
}

UINT KeyedKey(int entry) {
    return 0x30 + static_cast<UINT>(entry / 15);
}

// The main dialog's list once the dialog shows, found without a message to its thread, which may
// be stopped.
HWND ShownList(DWORD threadId) {
    HWND list = nullptr;
    EnumThreadWindows(
        threadId,
        [](HWND window, LPARAM found) -> BOOL {
            HWND child = IsWindowVisible(window) ? GetDlgItem(window, kList) : nullptr;
            *reinterpret_cast<HWND*>(found) = child;
            return child == nullptr ? TRUE : FALSE;
        },
        reinterpret_cast<LPARAM>(&list));
    return list;
}

TEST(Start, ALongListIsDrawnBeforeItsHotKeysAreRegistered) {
    Workspace workspace;
    std::vector<std::string> elements;
    for (int i = 0; i < kKeyedShortcuts; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Keyed %04d", i);
        elements.push_back(ShortCutElement(
            name, "C:\\tool.exe", "", std::to_string(KeyedModifiers(i)) + "|" + std::to_string(KeyedKey(i))));
    }
    workspace.WriteCatalogue(elements);
    gui::RecordingWindow other({});
    const auto takenElsewhere = [&](int entry) {
        if (RegisterHotKey(other.Handle(), 1, KeyedModifiers(entry), KeyedKey(entry))) {
            UnregisterHotKey(other.Handle(), 1);
            return false;
        }
        return true;
    };
    // Started here, not through the driver, which waits until the program waits for input.
    const std::filesystem::path exe = VANTREL_EXE;
    std::wstring commandLine = L"\"" + exe.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               workspace.Folder().c_str(), &startup, &info));
    const Orvo::ScopedHandle process(info.hProcess);
    const Orvo::ScopedHandle thread(info.hThread);
    // However the test ends: Escape, which ends the program without a question, else by force.
    struct Ending {
        HANDLE process;
        DWORD threadId;
        ~Ending() {
            if (HWND list = ShownList(threadId)) {
                PostMessageW(GetParent(list), WM_COMMAND, IDCANCEL, 0);
            }
            if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0) {
                TerminateProcess(process, 1);
                WaitForSingleObject(process, 5000);
            }
        }
    } ending{process.Get(), info.dwThreadId};

    // Looked at from the start with the program's thread stopped, again and again until it holds
    // its last combination: whenever it holds one of the first entries' combinations (registered
    // first, in key order), its list has been drawn. A combination the test takes for a moment is
    // given back before the program goes on.
    bool lastHeld = false;
    const ULONGLONG begun = GetTickCount64();
    while (!lastHeld && GetTickCount64() - begun < 30000) {
        ASSERT_NE(SuspendThread(thread.Get()), static_cast<DWORD>(-1));
        // Returns once the thread has really stopped.
        CONTEXT context{};
        context.ContextFlags = CONTEXT_CONTROL;
        GetThreadContext(thread.Get(), &context);
        const HWND list = ShownList(info.dwThreadId);
        const bool firstHeld =
            list != nullptr && (takenElsewhere(0) || takenElsewhere(1) || takenElsewhere(2));
        const bool drawn = list != nullptr && GetUpdateRect(list, nullptr, FALSE) == FALSE;
        lastHeld = firstHeld && takenElsewhere(kKeyedShortcuts - 1);
        ResumeThread(thread.Get());
        if (firstHeld) {
            ASSERT_TRUE(drawn) << "a hot key was registered while the list was not yet drawn";
        }
        // The program runs a while between looks.
        Sleep(1);
    }
    EXPECT_TRUE(lastHeld);
}

} // namespace
