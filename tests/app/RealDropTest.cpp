// Files dragged from the X side onto the real main dialog, as a user drags them from a Linux file
// manager: Wine delivers the XDND drop as WM_DROPFILES.
#include "VantrelUnderTest.h"
#include "XDrag.h"
#include "orvo/ScopedOwners.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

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

// The visible top-level windows of the process with the title.
std::vector<HWND> WindowsTitled(DWORD processId, const std::wstring& title) {
    struct Query {
        DWORD processId;
        const std::wstring& title;
        std::vector<HWND> found;
    } query{processId, title, {}};
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& q = *reinterpret_cast<Query*>(parameter);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == q.processId && IsWindowVisible(window) && gui::WindowText(window) == q.title) {
                q.found.push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&query));
    return query.found;
}

// Windows takes no drop on a disabled window, as the main dialog is while a dialog of its own is
// open over it; Wine hands the X side's drop to it all the same.
TEST(RealDrop, ADropWhileADialogIsOpenOverTheMainDialogIsNotTaken) {
    struct Case {
        const char* what;
        int button;
        std::size_t editors;
    };
    const Case cases[] = {
        {"the editor of an Add", kAdd, 1},
        {"the message of an Edit with nothing selected", kEdit, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workspace workspace;
        Vantrel vantrel(workspace);
        ASSERT_TRUE(vantrel.Started());
        vantrel.ClickButton(c.button);
        const HWND dialog = c.button == kAdd ? vantrel.WaitForEditor() : vantrel.WaitForMessageBox();
        ASSERT_NE(dialog, nullptr);
        // A point of the main dialog that the dialog over it leaves free.
        RECT covered{};
        GetWindowRect(dialog, &covered);
        std::optional<POINT> free;
        for (const int id : {kList, kNameDisplay, kEdit, kRemove}) {
            RECT control{};
            GetWindowRect(vantrel.Control(id), &control);
            for (const POINT point :
                 {POINT{control.left + 8, control.top + 4}, POINT{control.right - 8, control.bottom - 4}}) {
                if (!free && !PtInRect(&covered, point)) {
                    free = point;
                }
            }
        }
        ASSERT_TRUE(free.has_value()) << "the dialog covers the main dialog";
        ASSERT_EQ(gui::DragFromX(*free, {workspace.Recorder()}), "dropped");
        // Queued behind the drop: once its message shows, the drop has been handled.
        PostMessageW(vantrel.Main(), WM_COMMAND, MAKEWPARAM(kRemove, BN_CLICKED),
                     reinterpret_cast<LPARAM>(vantrel.Control(kRemove)));
        EXPECT_TRUE(gui::WaitUntil([&] {
            for (HWND box : WindowsTitled(vantrel.Process().Id(), L"Vantrel")) {
                if (box != vantrel.Main() && gui::MessageBoxText(box) == L"You are not select Shotcut.") {
                    return true;
                }
            }
            return false;
        }));
        EXPECT_EQ(WindowsTitled(vantrel.Process().Id(), L"Edit Shortcut").size(), c.editors);
        EXPECT_TRUE(vantrel.Items().empty());
        EXPECT_FALSE(workspace.CatalogueExists());
    }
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
