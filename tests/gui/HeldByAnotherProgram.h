#pragma once

// Another program holding a combination, started for real (tests/hotkey/HotKeyHolder.cpp): it
// registers the combination, tells so through a named event, and ends when asked, as a program
// that is closed.

#include "Driver.h"
#include "orvo/HotKeyValue.h"
#include "orvo/ScopedOwners.h"

#include <windows.h>

#include <filesystem>
#include <string>

namespace gui {

class HeldByAnotherProgram {
public:
    HeldByAnotherProgram(const std::filesystem::path& holder, const HotKeyValue& value,
                         const std::filesystem::path& folder = std::filesystem::current_path())
        : ready_(CreateEventW(nullptr, TRUE, FALSE, EventName().c_str())),
          process_(holder,
                   std::to_wstring(value.modifier) + L" " + std::to_wstring(value.vk) + L" " + EventName(),
                   folder) {}

    // True once the program has registered the combination.
    bool Holds() const {
        return process_.Started() && WaitForSingleObject(ready_.Get(), 15000) == WAIT_OBJECT_0;
    }
    // Asks the program to end; true once it has ended as a program that let go of its combination.
    bool Exit() {
        PostThreadMessageW(process_.ThreadId(), WM_QUIT, 0, 0);
        return process_.WaitForExit() == 0u;
    }

private:
    static std::wstring EventName() {
        return L"VantrelHotKeyHolder" + std::to_wstring(GetCurrentProcessId());
    }

    Orvo::ScopedHandle ready_;
    Process process_;
};

} // namespace gui
