// The floor of the hot key work: the empty dialog, which registers every combination listed in
// combinations.txt of its working folder ("modifier key" per line) and opens launch.txt's program
// with its parameters through the shell on every WM_HOTKEY, as the application does.
// It registers once its window has painted, as the application does, so that its time is the empty
// program's start plus the registrations; started with --on-initialisation it registers in
// WM_INITDIALOG instead, before its window shows.
#include "EmptyDialogTemplate.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr UINT kNoRepeat = 0x4000;
constexpr UINT kRegisterMessage = WM_APP;

bool g_registerOnInitialisation = false;
bool g_registrationPending = false;

void RegisterListed(HWND dialog) {
    std::ifstream list("combinations.txt");
    unsigned modifier = 0;
    unsigned key = 0;
    int id = 1;
    while (list >> modifier >> key) {
        RegisterHotKey(dialog, id++, modifier | kNoRepeat, key);
    }
}

void OpenListed() {
    std::ifstream launch("launch.txt");
    std::string program;
    std::string parameters;
    std::string folder;
    std::getline(launch, program);
    std::getline(launch, parameters);
    std::getline(launch, folder);
    AllowSetForegroundWindow(ASFW_ANY);
    ShellExecuteA(nullptr, "open", program.c_str(), parameters.c_str(), folder.c_str(), SW_SHOWNORMAL);
}

INT_PTR CALLBACK BareProc(HWND dialog, UINT message, WPARAM first, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        if (g_registerOnInitialisation) {
            RegisterListed(dialog);
        } else {
            g_registrationPending = true;
        }
        return TRUE;
    case WM_PAINT:
        // Posted before the dialog's own painting, handled after it.
        if (g_registrationPending) {
            g_registrationPending = false;
            PostMessageW(dialog, kRegisterMessage, 0, 0);
        }
        return FALSE;
    case kRegisterMessage:
        RegisterListed(dialog);
        return TRUE;
    case WM_HOTKEY:
        OpenListed();
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(first) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    g_registerOnInitialisation = std::strstr(commandLine, "--on-initialisation") != nullptr;
    ShowEmptyDialog(instance, "Bare", BareProc);
    return 0;
}
