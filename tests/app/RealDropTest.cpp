// Files dragged from the X side onto the real main dialog, as a user drags them from a Linux file
// manager: Wine delivers the XDND drop as WM_DROPFILES.
#include "VantrelUnderTest.h"
#include "XDrag.h"
#include "orvo/ScopedOwners.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace app_test;

// Where files are dropped: the middle of the list, a part of the dialog a user aims at.
POINT DropPoint(const Vantrel& vantrel) {
    return gui::CentreOf(vantrel.Control(kList));
}

TEST(RealDrop, OneFileOpensTheEditorPrefilledAndOkAddsIt) {
    Workspace workspace;
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    ASSERT_EQ(gui::DragFromX(DropPoint(vantrel), {workspace.Recorder()}), "dropped");
    HWND editor = vantrel.WaitForEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(gui::ControlText(editor, kEditorName), L"recorder.exe");
    EXPECT_EQ(gui::ControlText(editor, kEditorPath), workspace.Recorder().wstring());
    gui::Click(gui::CentreOf(GetDlgItem(editor, kEditorOk)));
    ASSERT_TRUE(
        gui::WaitUntil([&] { return vantrel.Items() == std::vector<std::wstring>{L"recorder.exe"}; }));
    EXPECT_TRUE(gui::WaitUntil(
        [&] { return workspace.CatalogueText().find("Name=\"recorder.exe\"") != std::string::npos; }));
}

TEST(RealDrop, TwoFilesShowTheMessageAndAddNothing) {
    Workspace workspace;
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    ASSERT_EQ(gui::DragFromX(DropPoint(vantrel), {workspace.Recorder(), workspace.Tools()}), "dropped");
    EXPECT_EQ(vantrel.AnswerMessageBox(), L"This application is not support multi-file drag & drop");
    EXPECT_EQ(gui::FindTopWindow(vantrel.Process().Id(), L"#32770", L"Edit Shortcut"), nullptr);
    EXPECT_TRUE(vantrel.Items().empty());
    EXPECT_FALSE(workspace.CatalogueExists());
}

// Removes a tree whose paths are longer than the run time's file functions take (the workspace's own
// removal leaves it behind), through the system's wide calls on the long form of the path.
void RemoveLongTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found{};
    const Orvo::ScopedFind search(FindFirstFileW((folder + L"\\*").c_str(), &found));
    if (search) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") {
                continue;
            }
            const std::wstring path = folder + L"\\" + name;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                RemoveLongTree(path);
            } else {
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search.Get(), &found));
    }
    RemoveDirectoryW(folder.c_str());
}

class LongTree {
public:
    explicit LongTree(std::filesystem::path top) : top_(std::move(top)) {}
    ~LongTree() { RemoveLongTree(L"\\\\?\\" + top_.wstring()); }
    LongTree(const LongTree&) = delete;
    LongTree& operator=(const LongTree&) = delete;

private:
    std::filesystem::path top_;
};

// A path of 362 characters: cut to the system's 259 it would name a folder on the way to the file.
TEST(RealDrop, APathLongerThanTheSystemBufferIsRefusedWithAMessage) {
    Workspace workspace;
    std::filesystem::path folder = workspace.Folder();
    const std::wstring fileName = L"long-target.exe";
    const std::size_t wanted = 362;
    while (folder.wstring().size() + 1 + 100 + 1 + fileName.size() < wanted) {
        folder /= std::wstring(100, L'd');
    }
    folder /= std::wstring(wanted - folder.wstring().size() - 2 - fileName.size(), L'e');
    const std::filesystem::path target = folder / fileName;
    ASSERT_EQ(target.wstring().size(), wanted);
    const LongTree removed(workspace.Folder() / std::wstring(100, L'd'));
    std::filesystem::create_directories(folder);
    std::ofstream(target) << "x";
    ASSERT_TRUE(std::filesystem::exists(target));

    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    ASSERT_EQ(gui::DragFromX(DropPoint(vantrel), {target}), "dropped");
    const std::wstring text = vantrel.AnswerMessageBox();
    EXPECT_NE(text.find(L"362 characters"), std::wstring::npos) << text;
    EXPECT_NE(text.find(target.wstring()), std::wstring::npos) << "the whole path is named: " << text;
    EXPECT_EQ(gui::FindTopWindow(vantrel.Process().Id(), L"#32770", L"Edit Shortcut"), nullptr)
        << "no editor with a cut path";
    EXPECT_TRUE(vantrel.Items().empty());
    EXPECT_FALSE(workspace.CatalogueExists());
}

} // namespace
