// Another program that holds a system-wide hot key: registers the combination given as
// "modifier vk event-name", sets the named event, and keeps the registration until it is ended.
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    const auto modifier = static_cast<UINT>(std::strtoul(argv[1], nullptr, 10));
    const auto vk = static_cast<UINT>(std::strtoul(argv[2], nullptr, 10));
    if (!RegisterHotKey(nullptr, 1, modifier, vk)) {
        return 1;
    }
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[3]);
    if (ready == nullptr || !SetEvent(ready)) {
        return 3;
    }
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    }
    return 0;
}
