// The program a benchmark's hot key opens: it tells the benchmark that it has started, and ends.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (HANDLE started = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"VantrelBenchLaunched")) {
        SetEvent(started);
        CloseHandle(started);
    }
    return 0;
}
