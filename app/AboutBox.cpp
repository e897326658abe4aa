// The system menu's information box: what runs, and where it keeps its files.
#include "VantrelDlg.h"
#include "orvo/Directory.h"
#include "orvo/LogManager.h"
#include "ui/MessageBox.h"

void CVantrelDlg::ShowAboutBox() {
    // Both are relative to the current directory, which the file dialog of the editor may have moved;
    // the log's lines go to the drive's root when its folder could not be made.
    const std::string catalogue = Orvo::Directory::PathCanonicalizeA(".\\" + m_CfgFileName);
    const std::string logFolder = Orvo::LogManager::Folder();
    AfxMessageBox("Vantrel " VANTREL_VERSION "\n\nShortcut list: " + catalogue + "\nLog folder: " + logFolder,
                  MB_OK | MB_ICONINFORMATION);
}
