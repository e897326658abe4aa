#include "ui/FileDialog.h"

#include "ui/WinApp.h"

#include <commdlg.h>

#include <algorithm>

namespace {

// A path of the file-open dialog; the structure counts in characters.
constexpr std::size_t kFileNameCapacity = MAX_PATH;

} // namespace

CFileDialog::CFileDialog(const char* defaultExtension, const char* fileName, DWORD flags, const char* filter,
                         CWnd* parent)
    : m_DefaultExtension(defaultExtension ? defaultExtension : ""), m_Filter(filter ? filter : ""),
      m_FileName(fileName ? fileName : ""), m_Flags(flags), m_pParentWnd(parent) {
    // The system wants each part ended by a NUL and the list by two.
    std::replace(m_Filter.begin(), m_Filter.end(), '|', '\0');
}

INT_PTR CFileDialog::DoModal() {
    std::string buffer = m_FileName;
    buffer.resize(std::max(kFileNameCapacity, buffer.size() + 1), '\0');

    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_pParentWnd && m_pParentWnd->m_hWnd ? m_pParentWnd->m_hWnd : ui::DefaultOwner();
    ofn.lpstrFilter = m_Filter.empty() ? nullptr : m_Filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrInitialDir = m_InitialDirectory.c_str();
    ofn.lpstrDefExt = m_DefaultExtension.empty() ? nullptr : m_DefaultExtension.c_str();
    // The explorer-style dialog, resizable.
    ofn.Flags = m_Flags | OFN_EXPLORER | OFN_ENABLESIZING;

    if (!GetOpenFileNameA(&ofn)) {
        return IDCANCEL;
    }
    m_FileName = buffer.c_str();
    return IDOK;
}
