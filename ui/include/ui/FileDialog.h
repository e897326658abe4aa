#pragma once

// The system's file-open dialog.

#include "ui/Wnd.h"

#include <windows.h>
// The OFN_ flags the dialog takes.
#include <commdlg.h>

#include <string>

class CFileDialog {
public:
    // The filter lists description and pattern pairs separated by '|' and ends with "||", as in
    // "All Files(*.*)|*.*||". Null texts mean none. A null parent means the default owner.
    CFileDialog(const char* defaultExtension, const char* fileName, DWORD flags, const char* filter,
                CWnd* parent = nullptr);

    void SetInitialDirectory(const std::string& directory) { m_InitialDirectory = directory; }

    // IDOK when the user chose a file, IDCANCEL otherwise.
    INT_PTR DoModal();
    // The chosen file's full path.
    std::string GetPathName() const { return m_FileName.c_str(); }

private:
    std::string m_DefaultExtension;
    std::string m_Filter;
    std::string m_InitialDirectory;
    std::string m_FileName;
    DWORD m_Flags;
    CWnd* m_pParentWnd;
};
