#include "ui/MessageBox.h"

#include "ui/WinApp.h"

namespace {

std::wstring FromAnsi(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

} // namespace

int AfxMessageBox(const std::string& text, UINT type) {
    // The caption comes from the file name, which need not fit the ANSI code page.
    return MessageBoxW(ui::DefaultOwner(), FromAnsi(text).c_str(), ui::ApplicationTitle().c_str(), type);
}
