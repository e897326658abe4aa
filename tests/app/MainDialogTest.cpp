// The main dialog as a user sees and works it: the list from the catalogue file, Add, Remove and
// Edit with their messages, and launching (the selection display: SelectionTest).
#include "Conversion.h"
#include "DropFiles.h"
#include "ErrorLog.h"
#include "RecordingWindow.h"
#include "UnixProgram.h"
#include "VantrelUnderTest.h"

#include <gtest/gtest.h>

#include <shellapi.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

namespace {

using namespace app_test;
using namespace std::chrono_literals;

std::string Path(const std::filesystem::path& path) {
    return Text::WideToAnsi(path.wstring());
}

// The folder as the launched program sees its current directory.
std::string FolderOf(const std::filesystem::path& file) {
    return Path(file.parent_path());
}

TEST(MainDialog, StartsEmptyWithoutAFile) {
    Workspace workspace;
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    EXPECT_TRUE(vantrel.Items().empty());
    EXPECT_EQ(vantrel.Selection(), LB_ERR);
    // Both displays keep their resource text, a single blank.
    EXPECT_EQ(vantrel.ShownName(), L" ");
    EXPECT_EQ(vantrel.ShownHotKey(), L" ");
    EXPECT_FALSE(workspace.CatalogueExists());
    gui::SaveScreenshot(vantrel.Main(), L"main-empty.png");
}

TEST(MainDialog, ListsThePreparedFileInKeyOrder) {
    Workspace workspace;
    workspace.WriteCatalogue({ShortCutElement("work", "C:\\w"), ShortCutElement("b", "C:\\b"),
                              ShortCutElement("Work", "C:\\W"), ShortCutElement("alpha", "C:\\a"),
                              ShortCutElement("Zeta", "C:\\z")});
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    // Byte order: capitals before small letters, so Work comes before work, Zeta before alpha.
    EXPECT_EQ(vantrel.Items(), (std::vector<std::wstring>{L"Work", L"Zeta", L"alpha", L"b", L"work"}));
    gui::SaveScreenshot(vantrel.Main(), L"main-with-entries.png");
}

TEST(MainDialog, AddWritesTheFileAndItsHotKeyLaunchesFromAnotherWindow) {
    Workspace workspace;
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    vantrel.Add({L"Recorder", workspace.Recorder().wstring(), L"-v \"two words\"",
                 Combination{{VK_CONTROL, VK_MENU}, 'J'}});
    ASSERT_TRUE(gui::WaitUntil([&] { return vantrel.Items() == std::vector<std::wstring>{L"Recorder"}; }));
    ASSERT_TRUE(gui::WaitUntil(
        [&] { return workspace.CatalogueText().find("Name=\"Recorder\"") != std::string::npos; }));
    const std::string text = workspace.CatalogueText();
    EXPECT_NE(text.find("Path=\"" + Path(workspace.Recorder()) + "\""), std::string::npos) << text;
    EXPECT_NE(text.find("Parameter=\"-v &quot;two words&quot;\""), std::string::npos) << text;
    EXPECT_NE(text.find("HotKey=\"3|74\""), std::string::npos) << text;

    // Another Wine window has the keyboard when the combination is pressed.
    gui::RecordingWindow other({WM_HOTKEY});
    ASSERT_TRUE(gui::Activate(other.Handle()));
    gui::PressCombination({VK_CONTROL, VK_MENU}, 'J');
    ASSERT_TRUE(workspace.WaitForLaunches(1));
    EXPECT_EQ(workspace.Launches().front(), (Launch{FolderOf(workspace.Recorder()), "-v \"two words\""}));
}

// Under Wine each launch of the recorder shows its console window a moment: it takes the X input
// focus and leaves it on no window as it closes. The combination must work again all the same.
TEST(MainDialog, TheSameHotKeyLaunchesAgainAfterItsProgramHasRun) {
    Workspace workspace;
    workspace.WriteCatalogue({ShortCutElement("Rec", Path(workspace.Recorder()), "again", "3|74")});
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    gui::RecordingWindow other({});
    ASSERT_TRUE(gui::Activate(other.Handle()));
    // The user presses the combination, the program opens and ends, and the user presses it again
    // wherever the keyboard is now.
    for (std::size_t count = 1; count <= 3; ++count) {
        SCOPED_TRACE(count);
        gui::PressCombination({VK_CONTROL, VK_MENU}, 'J');
        ASSERT_TRUE(workspace.WaitForLaunches(count));
    }
    EXPECT_EQ(workspace.Launches(), std::vector<Launch>(3, Launch{FolderOf(workspace.Recorder()), "again"}));
}

TEST(MainDialog, AddWithoutNameOrPathShowsItsMessageAndAddsNothing) {
    const struct {
        std::wstring name;
        std::wstring path;
        std::wstring message;
    } cases[] = {
        {L"", L"C:\\x.exe", L"This application must have shortcut-name. Please type shortcut-name."},
        {L"Named", L"", L"This application must have program-path. Please type program-path."},
    };
    Workspace workspace;
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    for (const auto& c : cases) {
        vantrel.Add({c.name, c.path, L"", std::nullopt});
        EXPECT_EQ(vantrel.AnswerMessageBox(), c.message);
        EXPECT_TRUE(vantrel.Items().empty());
    }
    EXPECT_FALSE(workspace.CatalogueExists());
}

TEST(MainDialog, RemoveAndEditWithNothingSelectedShowTheirMessages) {
    Workspace workspace;
    workspace.WriteCatalogue({ShortCutElement("One", "C:\\one.exe")});
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    vantrel.ClickButton(kRemove);
    EXPECT_EQ(vantrel.AnswerMessageBox(), L"You are not select Shotcut.");
    vantrel.ClickButton(kEdit);
    EXPECT_EQ(vantrel.AnswerMessageBox(), L"You are not select Shortcut.");
    EXPECT_EQ(vantrel.Items(), std::vector<std::wstring>{L"One"});
}

TEST(MainDialog, RemoveTakesTheSelectedEntryOutOfListAndFile) {
    Workspace workspace;
    workspace.WriteCatalogue(
        {ShortCutElement("One", "C:\\one.exe", "", "3|75"), ShortCutElement("Two", "C:\\two.exe")});
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    vantrel.Select(0);
    ASSERT_TRUE(gui::WaitUntil([&] { return vantrel.ShownName() == L"One"; }));
    vantrel.ClickButton(kRemove);
    ASSERT_TRUE(gui::WaitUntil([&] { return vantrel.Items() == std::vector<std::wstring>{L"Two"}; }));
    EXPECT_EQ(vantrel.ShownName(), L"");
    EXPECT_EQ(vantrel.ShownHotKey(), L"");
    EXPECT_EQ(vantrel.Selection(), LB_ERR);
    ASSERT_TRUE(gui::WaitUntil([&] { return workspace.CatalogueText().find("One") == std::string::npos; }));
    EXPECT_NE(workspace.CatalogueText().find("Name=\"Two\""), std::string::npos);
    // Its combination is free again for other programs.
    gui::RecordingWindow other({});
    EXPECT_TRUE(RegisterHotKey(other.Handle(), 1, MOD_CONTROL | MOD_ALT, 'K'));
    UnregisterHotKey(other.Handle(), 1);
}

TEST(MainDialog, EditRenamesAndTheDisplaysFollowSoEnterLaunchesIt) {
    Workspace workspace;
    workspace.WriteCatalogue({ShortCutElement("Old", Path(workspace.Recorder()), "first"),
                              ShortCutElement("Other", "C:\\other.exe")});
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    vantrel.Select(0);
    vantrel.ClickButton(kEdit);
    HWND editor = vantrel.WaitForEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(gui::ControlText(editor, kEditorName), L"Old");
    EXPECT_EQ(gui::ControlText(editor, kEditorParameter), L"first");
    vantrel.FillEditor(editor, {L"Renamed", workspace.Recorder().wstring(), L"second", std::nullopt});
    ASSERT_TRUE(gui::WaitUntil([&] {
        return vantrel.Items() == std::vector<std::wstring>{L"Other", L"Renamed"};
    }));
    EXPECT_EQ(vantrel.ShownName(), L"Renamed");
    ASSERT_TRUE(gui::WaitUntil(
        [&] { return workspace.CatalogueText().find("Name=\"Renamed\"") != std::string::npos; }));
    EXPECT_EQ(workspace.CatalogueText().find("Old"), std::string::npos);

    vantrel.Activate();
    gui::PressKey(VK_RETURN);
    ASSERT_TRUE(workspace.WaitForLaunches(1));
    EXPECT_EQ(workspace.Launches().front().arguments, "second");
}

TEST(MainDialog, RefusedEditsKeepTheRecordAsItWas) {
    Workspace workspace;
    workspace.WriteCatalogue({ShortCutElement("Keep", Path(workspace.Recorder()), "kept"),
                              ShortCutElement("Taken", "C:\\taken.exe", "other")});
    const std::string before = workspace.CatalogueText();
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    const struct {
        std::wstring name;
        std::wstring path;
        std::wstring message;
    } cases[] = {
        {L"Keep", L"", L"This application must have program-path. Please type program-path."},
        {L"", L"C:\\new.exe", L"This application must have shortcut-name. Please type shortcut-name."},
        {L"Taken", L"C:\\new.exe",
         L"The shortcut-name \"Taken\" is already used by another shortcut. \"Keep\" was not changed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        vantrel.Select(0);
        vantrel.ClickButton(kEdit);
        HWND editor = vantrel.WaitForEditor();
        ASSERT_NE(editor, nullptr);
        vantrel.FillEditor(editor, {c.name, c.path, L"changed", std::nullopt});
        EXPECT_EQ(vantrel.AnswerMessageBox(), c.message);
        EXPECT_EQ(vantrel.Items(), (std::vector<std::wstring>{L"Keep", L"Taken"}));
    }
    // Nothing was saved, and the record still opens what it opened, with its parameters.
    EXPECT_EQ(workspace.CatalogueText(), before);
    vantrel.Select(0);
    vantrel.Activate();
    gui::PressKey(VK_RETURN);
    ASSERT_TRUE(workspace.WaitForLaunches(1));
    EXPECT_EQ(workspace.Launches().front(), (Launch{FolderOf(workspace.Recorder()), "kept"}));
}

TEST(MainDialog, EnterLaunchesTheShownEntryEvenWithAddFocused) {
    Workspace workspace;
    workspace.WriteCatalogue({ShortCutElement("Rec", Path(workspace.Recorder()), "by enter")});
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    vantrel.Select(0);
    // Tab moves the focus from the list to "&Add".
    gui::PressKey(VK_TAB);
    ASSERT_TRUE(gui::WaitUntil([&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(GetWindowThreadProcessId(vantrel.Main(), nullptr), &info) &&
               info.hwndFocus == vantrel.Control(kAdd);
    }));
    gui::PressKey(VK_RETURN);
    ASSERT_TRUE(workspace.WaitForLaunches(1));
    EXPECT_EQ(workspace.Launches().front(), (Launch{FolderOf(workspace.Recorder()), "by enter"}));
    // No editor opened: Enter did not press the button.
    EXPECT_EQ(gui::FindTopWindow(vantrel.Process().Id(), L"#32770", L"Edit Shortcut"), nullptr);
    vantrel.DoubleClickItem(0);
    EXPECT_TRUE(workspace.WaitForLaunches(2));
}

// Names far longer than the list box's usual texts: the ANSI list message of this system overruns
// its own buffer from 4,095 characters on, so the program must not read its list through it.
TEST(MainDialog, LongNamesAreShownAndLaunchedWithoutEndingTheProgram) {
    for (const std::size_t length : {2048, 4095, 4096, 5000}) {
        SCOPED_TRACE(length);
        Workspace workspace;
        const std::string name = std::string(length - 1, 'n') + "Z";
        workspace.WriteCatalogue(
            {ShortCutElement("a", "C:\\a.exe"), ShortCutElement(name, Path(workspace.Recorder()), "long")});
        Vantrel vantrel(workspace);
        ASSERT_TRUE(vantrel.Started());
        ASSERT_EQ(vantrel.Items().size(), 2u);
        vantrel.Select(1);
        ASSERT_TRUE(gui::WaitUntil([&] { return vantrel.ShownName().size() == length; }))
            << "exit code " << vantrel.Process().WaitForExit(0ms).value_or(STILL_ACTIVE);
        EXPECT_EQ(Text::WideToAnsi(vantrel.ShownName()), name);
        gui::PressKey(VK_RETURN);
        ASSERT_TRUE(workspace.WaitForLaunches(1));
        EXPECT_EQ(workspace.Launches().front(), (Launch{FolderOf(workspace.Recorder()), "long"}));
        EXPECT_FALSE(vantrel.Ended(0ms));
    }
}

TEST(MainDialog, DroppedFileOpensTheEditorPrefilled) {
    Workspace workspace;
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    ASSERT_TRUE(gui::DropFiles(vantrel.Main(), {workspace.Recorder()}));
    HWND editor = vantrel.WaitForEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(gui::ControlText(editor, kEditorName), L"recorder.exe");
    EXPECT_EQ(gui::ControlText(editor, kEditorPath), workspace.Recorder().wstring());
    EXPECT_EQ(gui::ControlText(editor, kEditorParameter), L"");
    EXPECT_EQ(gui::ControlText(editor, kEditorHotKey), L"");
    gui::Click(gui::CentreOf(GetDlgItem(editor, kEditorOk)));
    ASSERT_TRUE(
        gui::WaitUntil([&] { return vantrel.Items() == std::vector<std::wstring>{L"recorder.exe"}; }));
    EXPECT_TRUE(gui::WaitUntil(
        [&] { return workspace.CatalogueText().find("Name=\"recorder.exe\"") != std::string::npos; }));

    // A folder is named by its own name; cancelling the editor adds nothing and writes nothing.
    const std::string saved = workspace.CatalogueText();
    ASSERT_TRUE(gui::DropFiles(vantrel.Main(), {workspace.Tools()}));
    editor = vantrel.WaitForEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(gui::ControlText(editor, kEditorName), L"Tools");
    EXPECT_EQ(gui::ControlText(editor, kEditorPath), workspace.Tools().wstring());
    gui::Click(gui::CentreOf(GetDlgItem(editor, kEditorCancel)));
    ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindow(editor); }));
    EXPECT_EQ(vantrel.Items(), std::vector<std::wstring>{L"recorder.exe"});
    EXPECT_EQ(workspace.CatalogueText(), saved);

    ASSERT_TRUE(gui::DropFiles(vantrel.Main(), {workspace.Recorder(), workspace.Catalogue()}));
    EXPECT_EQ(vantrel.AnswerMessageBox(), L"This application is not support multi-file drag & drop");
    EXPECT_EQ(vantrel.Items(), std::vector<std::wstring>{L"recorder.exe"});
}

TEST(MainDialog, SystemMenuShowsWhereTheFilesAre) {
    Workspace workspace;
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    ASSERT_TRUE(vantrel.OpenSystemMenu());
    // Its item is the menu's last: Up from the first wraps round to it. (Wine's own "About Wine"
    // shares the mnemonic A.)
    gui::PressKey(VK_UP);
    gui::PressKey(VK_RETURN);
    const std::wstring text = vantrel.AnswerMessageBox();
    EXPECT_NE(text.find(L"Vantrel 1."), std::wstring::npos) << text;
    EXPECT_NE(text.find(workspace.Catalogue().wstring()), std::wstring::npos) << text;
    EXPECT_NE(text.find((workspace.Folder() / "Log").wstring()), std::wstring::npos) << text;
}

// A drive letter of this run's own Wine prefix for a folder, so that a test has a drive root of its
// own to write into rather than the machine's.
class MappedDrive {
public:
    explicit MappedDrive(const std::filesystem::path& folder) {
        const DWORD used = GetLogicalDrives();
        for (char letter = 'P'; letter <= 'Y' && letter_ == 0; ++letter) {
            if ((used & (1u << (letter - 'A'))) == 0) {
                letter_ = letter;
            }
        }
        const char* prefix = std::getenv("WINEPREFIX");
        if (letter_ == 0 || prefix == nullptr) {
            return;
        }
        link_ = std::string(prefix) + "/dosdevices/" + static_cast<char>(letter_ - 'A' + 'a') + ":";
        mapped_ = gui::RunOnLinux("ln -s '" + gui::UnixFileName(folder) + "' '" + link_ + "'", 10s) == 0;
    }
    ~MappedDrive() {
        if (mapped_) {
            gui::RunOnLinux("rm -f '" + link_ + "'", 10s);
        }
    }
    MappedDrive(const MappedDrive&) = delete;
    MappedDrive& operator=(const MappedDrive&) = delete;

    bool Mapped() const { return mapped_; }
    std::wstring Root() const { return {static_cast<wchar_t>(letter_), L':', L'\\'}; }

private:
    char letter_ = 0;
    std::string link_;
    bool mapped_ = false;
};

// Makes the temporary folder, and so a Workspace made meanwhile, lie on another drive.
class TemporaryFolderOn {
public:
    explicit TemporaryFolderOn(const std::wstring& folder) {
        for (const wchar_t* name : {L"TMP", L"TEMP"}) {
            wchar_t value[MAX_PATH] = {};
            GetEnvironmentVariableW(name, value, MAX_PATH);
            saved_.emplace_back(name, value);
            SetEnvironmentVariableW(name, folder.c_str());
        }
    }
    ~TemporaryFolderOn() {
        for (const auto& [name, value] : saved_) {
            SetEnvironmentVariableW(name.c_str(), value.empty() ? nullptr : value.c_str());
        }
    }
    TemporaryFolderOn(const TemporaryFolderOn&) = delete;
    TemporaryFolderOn& operator=(const TemporaryFolderOn&) = delete;

private:
    std::vector<std::pair<std::wstring, std::wstring>> saved_;
};

// With a file named Log in the way, the log's lines go to the root of the drive: the information
// box names the folder they really go to.
TEST(MainDialog, TheInformationBoxNamesTheFolderTheLogLinesGoTo) {
    gui::TempFolder driveFolder;
    MappedDrive drive(driveFolder.Path());
    ASSERT_TRUE(drive.Mapped());
    std::optional<Workspace> workspace;
    {
        const TemporaryFolderOn onTheDrive(drive.Root());
        workspace.emplace();
    }
    ASSERT_EQ(workspace->Folder().root_path().wstring(), drive.Root());
    std::ofstream(workspace->Folder() / "Log") << "not a folder";
    // Without a catalogue file the start writes an error record.
    Vantrel vantrel(*workspace);
    ASSERT_TRUE(vantrel.Started());
    const auto linesInTheRoot = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(driveFolder.Path())) {
            if (entry.path().extension() == ".error") {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(gui::WaitUntil(linesInTheRoot));

    ASSERT_TRUE(vantrel.OpenSystemMenu());
    gui::PressKey(VK_UP);
    gui::PressKey(VK_RETURN);
    const std::wstring text = vantrel.AnswerMessageBox();
    EXPECT_NE(text.find(workspace->Catalogue().wstring()), std::wstring::npos) << text;
    const std::wstring logLine = L"Log folder: " + drive.Root();
    EXPECT_EQ(text.substr(text.size() - std::min(text.size(), logLine.size())), logLine) << text;
}

TEST(MainDialog, AFailedSaveIsToldOncePerChange) {
    Workspace workspace;
    workspace.WriteCatalogue({ShortCutElement("Kept", "C:\\kept.exe")});
    const std::string before = workspace.CatalogueText();
    SetFileAttributesW(workspace.Catalogue().c_str(), FILE_ATTRIBUTE_READONLY);
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    ASSERT_EQ(vantrel.Items(), std::vector<std::wstring>{L"Kept"});
    vantrel.Add({L"New", L"C:\\new.exe", L"", std::nullopt});
    const std::wstring text = vantrel.AnswerMessageBox();
    EXPECT_NE(text.find(L"could not be saved"), std::wstring::npos) << text;
    EXPECT_NE(text.find(workspace.Catalogue().wstring()), std::wstring::npos) << text;
    EXPECT_FALSE(gui::WaitUntil([&] { return vantrel.MessageBoxShown(); }, 500ms))
        << "one message per change";
    // The change stays in the running program; the file is as it was.
    EXPECT_EQ(vantrel.Items(), (std::vector<std::wstring>{L"Kept", L"New"}));
    EXPECT_EQ(workspace.CatalogueText(), before);
    SetFileAttributesW(workspace.Catalogue().c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A file the program could not read, or could not read as it stands: the user hears of it once, at
// start, with the place where the file will be kept; the first save keeps it there whole.
TEST(MainDialog, AFileTheLoadCouldNotKeepIsToldOnceAtStartAndKeptAtTheFirstSave) {
    const struct {
        const char* name;
        std::string bytes;
        const char* keptAs;
        const char* told;
        std::vector<std::wstring> listed;
    } cases[] = {
        // 가나 and 한글 under code page 1252: both "??", the second dropped as the same name.
        {"Korean under 1252",
         "<?xml version=\"1.0\" encoding=\"euc-kr\"?>\r\n<ShortCutList>\r\n"
         "<ShortCut Path=\"C:\\apps\\gana.exe\" Name=\"\xB0\xA1\xB3\xAA\"/>\r\n"
         "<ShortCut Path=\"C:\\apps\\hangul.exe\" Name=\"\xC7\xD1\xB1\xDB\"/>\r\n</ShortCutList>\r\n",
         "Vantrel.xml.orig",
         "could not be read as it stands",
         {L"??"}},
        {"unreadable",
         "<ShortCutList><ShortCut Name='A' Path='C:\\a.exe'/>",
         "Vantrel.xml.bad",
         "could not be read, so Vantrel starts with an empty list",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace workspace;
        std::ofstream(workspace.Catalogue(), std::ios::binary) << c.bytes;
        const gui::ErrorLog log(workspace.Folder(), L"Vantrel");
        Vantrel vantrel(workspace);
        ASSERT_TRUE(vantrel.Started());
        const std::wstring text = vantrel.AnswerMessageBox();
        EXPECT_NE(text.find(Text::AnsiToWide(c.told)), std::wstring::npos) << text;
        EXPECT_NE(text.find(workspace.Catalogue().wstring()), std::wstring::npos) << text;
        const std::filesystem::path kept = workspace.Folder() / c.keptAs;
        EXPECT_NE(text.find(kept.wstring()), std::wstring::npos) << text;
        EXPECT_FALSE(gui::WaitUntil([&] { return vantrel.MessageBoxShown(); }, 500ms)) << "told once";
        EXPECT_EQ(vantrel.Items(), c.listed);
        if (std::string(c.name) == "unreadable") {
            // The error record stays.
            EXPECT_TRUE(log.WaitForRecord("CVantrelDlg::LoadShortCutList Load Failed CFG. Vantrel.xml"));
        }

        vantrel.Add({L"New", L"C:\\new.exe", L"", std::nullopt});
        ASSERT_TRUE(gui::WaitUntil([&] {
            return workspace.CatalogueText().find("Name=\"New\"") != std::string::npos;
        })) << testing::PrintToString(log.Records());
        std::ifstream in(kept, std::ios::binary);
        const std::string keptBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(keptBytes, c.bytes);
        EXPECT_FALSE(vantrel.MessageBoxShown());
    }
}

} // namespace
