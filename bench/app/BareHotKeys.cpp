// The floor of the hot key work: the empty dialog, which on its initialisation registers every
// combination listed in combinations.txt of its working folder ("modifier key" per line), writes
// registered.txt when it has asked for the last one, and opens launch.txt's program with its
// parameters through the shell on every WM_HOTKEY, as the application does.
#include "EmptyDialogTemplate.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <fstream>
#include <string>

namespace {

constexpr UINT kNoRepeat = 0x4000;

void RegisterListed(HWND dialog) {
    std::ifstream list("combinations.txt");
    unsigned modifier = 0;
    unsigned key = 0;
    int id = 1;
    while (list >> modifier >> key) {
        RegisterHotKey(dialog, id++, modifier | kNoRepeat, key);
    }
    std::ofstream("registered.txt") << id - 1 << "\n";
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

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    ShowEmptyDialog(instance, "Bare", BareProc);
    return 0;
}
