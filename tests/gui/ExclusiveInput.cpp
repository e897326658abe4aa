#include "ExclusiveInput.h"

namespace gui {

ExclusiveInput::ExclusiveInput() : mutex_(CreateMutexW(nullptr, FALSE, L"VantrelTestInput")) {
    // A holder that died mid-sequence leaves the mutex abandoned; the input is ours all the same.
    WaitForSingleObject(mutex_, INFINITE);
}

ExclusiveInput::~ExclusiveInput() {
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
}

} // namespace gui
