#pragma once

// Real keyboard and mouse input is one stream for the whole display: a test that presses keys while
// another test process holds a modifier down sees the other's keys. Tests that send input hold this
// for as long as their sequence runs.

#include <windows.h>

namespace gui {

class ExclusiveInput {
public:
    ExclusiveInput();
    ~ExclusiveInput();
    ExclusiveInput(const ExclusiveInput&) = delete;
    ExclusiveInput& operator=(const ExclusiveInput&) = delete;

private:
    HANDLE mutex_;
};

} // namespace gui
