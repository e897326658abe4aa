// A single file or folder dropped on the main dialog starts a new shortcut for it.
#include "Directory.h"
#include "VantrelDlg.h"
#include "ui/MessageBox.h"

#include <shellapi.h>

void CVantrelDlg::OnDropFiles(HDROP hDropInfo) {
    if (DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0) != 1) {
        AfxMessageBox("This application is not support multi-file drag & drop", MB_OK);
        DragFinish(hDropInfo);
        return;
    }
    char path[MAX_PATH] = {};
    DragQueryFileA(hDropInfo, 0, path, MAX_PATH);

    ShortCutInfo record(m_hWnd);
    record.Name = Orvo::Directory::GetFilePart(path, "\\");
    record.Path = path;
    if (EditShortCut(record)) {
        AddShortCut(record);
    }

    DragFinish(hDropInfo);
    Default();
}
