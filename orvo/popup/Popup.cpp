/*
 * Builds a popup menu whose items carry numeric ids: Add pairs each id with a callback in the
 * dispatcher, and Show turns the user's pick back into that callback.
 */
#include "orvo/Popup.h"

#include "orvo/Log.h"

namespace Orvo {

Popup::Popup(const HWND& owner)
    : m_pOwner(owner), m_hMenu(CreatePopupMenu()), m_Dispatcher(std::make_shared<Dispatcher>()) {}

Popup::~Popup() {
    DestroyMenu(m_hMenu);
}

bool Popup::Add(const std::string& text, Callback callback) {
    if (!AppendMenuA(m_hMenu, MF_STRING, m_NextId, text.c_str())) {
        LogError log;
        log.Print("%s Error. [%d, %s]", "Orvo::Popup::Add", static_cast<int>(m_NextId), text.c_str());
        return false;
    }
    // A failed append has returned by now, so it registers no callback and uses up no id.
    m_Dispatcher->Register(m_NextId, std::move(callback));
    ++m_NextId;
    return true;
}

bool Popup::Show() {
    const HWND owner = m_pOwner;
    if (!SetForegroundWindow(owner)) {
        return false;
    }
    POINT at{};
    GetCursorPos(&at);
    // With TPM_RETURNCMD the result is the chosen id, or 0 when nothing was picked or the call
    // failed.
    const auto chosen =
        static_cast<UINT>(TrackPopupMenu(m_hMenu, TPM_RETURNCMD, at.x, at.y, 0, owner, nullptr));
    if (chosen == 0) {
        return false;
    }
    // The callback's own result is its business: an item was chosen and dispatched.
    m_Dispatcher->Dispatch(static_cast<unsigned short>(LOWORD(chosen)));
    return true;
}

} // namespace Orvo
