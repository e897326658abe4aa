// The system menu's information box: what runs, and where it keeps its files.
#include "VantrelDlg.h"
#include "orvo/Directory.h"
#include "ui/MessageBox.h"

void CVantrelDlg::ShowAboutBox() {
    // Both are relative to the current directory, which the file dialog of the editor may have moved.
    const std::string catalogue = Orvo::Directory::PathCanonicalizeA(".\\" + m_CfgFileName);
    const std::string logFolder = Orvo::Directory::PathCanonicalizeA();
    AfxMessageBox("Vantrel " VANTREL_VERSION "\n\nShortcut list: " + catalogue + "\nLog folder: " + logFolder,
                  MB_OK | MB_ICONINFORMATION);
}
