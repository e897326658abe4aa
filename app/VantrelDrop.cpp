// A single file or folder dropped on the main dialog starts a new shortcut for it.
#include "VantrelDlg.h"
#include "orvo/Directory.h"
#include "ui/MessageBox.h"

#include <shellapi.h>

#include <string>

void CVantrelDlg::OnDropFiles(HDROP hDropInfo) {
    // A dialog of its own is open over the window (the editor, a message box), which disables it.
    // Windows offers no drop to a disabled window; Wine does, and taking it would open a second
    // editor inside the first, with the hot keys registered again while the first is still open.
    if (!IsWindowEnabled(m_hWnd)) {
        DragFinish(hDropInfo);
        return;
    }
    if (DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0) != 1) {
        AfxMessageBox("This application is not support multi-file drag & drop", MB_OK);
        DragFinish(hDropInfo);
        return;
    }
    // Read whole: a path cut to the system's 260-character buffer names another file or folder.
    const UINT length = DragQueryFileA(hDropInfo, 0, nullptr, 0);
    std::string path(length + 1, '\0');
    path.resize(DragQueryFileA(hDropInfo, 0, path.data(), length + 1));
    // Counted as the system's path buffers count: a double-byte character of the code page is one.
    const UINT characters = DragQueryFileW(hDropInfo, 0, nullptr, 0);
    if (characters >= MAX_PATH) {
        // Every path the program keeps goes through buffers of that size; a longer one is refused.
        AfxMessageBox("The path of the dropped file is " + std::to_string(characters) +
                          " characters long; Vantrel takes paths of at most " + std::to_string(MAX_PATH - 1) +
                          " characters. Nothing was added:\n" + path,
                      MB_OK | MB_ICONWARNING);
        DragFinish(hDropInfo);
        return;
    }

    ShortCutInfo record(m_hWnd);
    record.Name = Orvo::Directory::GetFilePart(path, "\\");
    record.Path = path;
    if (EditShortCut(record)) {
        AddShortCut(record);
    }

    DragFinish(hDropInfo);
    Default();
}
