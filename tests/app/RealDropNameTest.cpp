// A file whose name is text of the ANSI code page, dragged from the X side onto the real main
// dialog: the name arrives in the editor as the user sees it in the file manager.
#include "VantrelUnderTest.h"
#include "XDrag.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace app_test;

TEST(RealDrop, ANameInTheAnsiCodePageArrivesWhole) {
    const UINT codePage = GetACP();
    ASSERT_TRUE(codePage == 1252 || codePage == 949) << codePage;
    // é under 1252; 한글 under 949, with 똠, a syllable only code page 949 has (not EUC-KR proper).
    const std::wstring fileName = codePage == 1252 ? L"caf\u00e9.exe" : L"\ud55c\uae00\ub620.exe";
    Workspace workspace;
    const std::filesystem::path target = workspace.Tools() / fileName;
    std::ofstream(target) << "x";
    ASSERT_TRUE(std::filesystem::exists(target));

    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    ASSERT_EQ(gui::DragFromX(gui::CentreOf(vantrel.Control(kList)), {target}), "dropped");
    HWND editor = vantrel.WaitForEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(gui::ControlText(editor, kEditorName), fileName);
    EXPECT_EQ(gui::ControlText(editor, kEditorPath), target.wstring());
    gui::Click(gui::CentreOf(GetDlgItem(editor, kEditorOk)));
    ASSERT_TRUE(gui::WaitUntil([&] { return vantrel.Items() == std::vector<std::wstring>{fileName}; }));
    // Stored as UTF-8, the file names the target exactly.
    const std::u8string utf8 = std::filesystem::path(fileName).u8string();
    const std::string stored = "Name=\"" + std::string(utf8.begin(), utf8.end()) + "\"";
    EXPECT_TRUE(gui::WaitUntil([&] { return workspace.CatalogueText().find(stored) != std::string::npos; }));
}

// The system's path buffers hold characters: a path of double-byte characters that fits them is
// taken, though its bytes in the code page would not fit.
TEST(RealDrop, APathOfDoubleByteCharactersThatFitsTheSystemBufferIsTaken) {
    const UINT codePage = GetACP();
    ASSERT_TRUE(codePage == 1252 || codePage == 949) << codePage;
    // 45 characters a folder: 90 bytes under 949, 135 in the X side's UTF-8 names, which hold 255.
    std::wstring folderName;
    for (int i = 0; i < 45; ++i) {
        folderName += codePage == 1252 ? L"\u00e9" : L"\ud55c";
    }
    Workspace workspace;
    const std::filesystem::path folder = workspace.Folder() / folderName / folderName / folderName;
    std::filesystem::create_directories(folder);
    const std::filesystem::path target = folder / L"app.exe";
    std::ofstream(target) << "x";
    ASSERT_TRUE(std::filesystem::exists(target));
    ASSERT_LT(target.wstring().size(), std::size_t{MAX_PATH});

    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    ASSERT_EQ(gui::DragFromX(gui::CentreOf(vantrel.Control(kList)), {target}), "dropped");
    HWND editor = vantrel.WaitForEditor();
    ASSERT_NE(editor, nullptr) << (vantrel.MessageBoxShown() ? vantrel.AnswerMessageBox() : L"no message");
    EXPECT_EQ(gui::ControlText(editor, kEditorPath), target.wstring());
    gui::Click(gui::CentreOf(GetDlgItem(editor, kEditorCancel)));
    EXPECT_TRUE(gui::WaitUntil([&] { return !IsWindow(editor); }));
}

} // namespace
