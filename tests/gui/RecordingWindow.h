#pragma once

// A real, visible top-level window of the test process that keeps every message of the kinds it
// was asked to watch, so that a test can see what the system sent it (WM_HOTKEY, for one).

#include <windows.h>

#include <initializer_list>
#include <vector>

namespace gui {

struct ReceivedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class RecordingWindow {
public:
    explicit RecordingWindow(std::initializer_list<UINT> watched);
    ~RecordingWindow();
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    HWND Handle() const { return hwnd_; }
    // What has arrived so far; messages arrive while the thread pumps (WaitUntil does).
    const std::vector<ReceivedMessage>& Received() const { return received_; }
    void Forget() { received_.clear(); }

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    std::vector<UINT> watched_;
    std::vector<ReceivedMessage> received_;
    HWND hwnd_ = nullptr;
};

} // namespace gui
