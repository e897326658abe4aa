#pragma once

// A context menu whose items carry their own callbacks. The chosen item's callback is called
// directly; no command message travels through the owner window.

#include "orvo/Dispatcher.h"

#include <windows.h>

#include <memory>
#include <string>

namespace Orvo {

class Popup {
public:
    using Dispatcher = _private::DispatcherImpl<unsigned short>;
    using Callback = Dispatcher::Callback;

    // The owner's handle is read each time the menu is shown, so the popup can be made before the
    // owner window exists.
    explicit Popup(const HWND& owner);
    ~Popup();
    Popup(const Popup&) = delete;
    Popup& operator=(const Popup&) = delete;

    // Appends an item; a refused item consumes no id.
    bool Add(const std::string& text, Callback callback);
    // Runs the menu at the mouse position until it closes; true when an item was chosen.
    bool Show();

    HMENU Handle() const { return m_hMenu; }

private:
    const HWND& m_pOwner;
    HMENU m_hMenu;
    unsigned short m_NextId = 1524;
    std::shared_ptr<Dispatcher> m_Dispatcher;
};

} // namespace Orvo
