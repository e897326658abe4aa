#pragma once

// Vantrel.exe started in a fresh folder and worked as a user works it: its main dialog, its editor,
// its message boxes and its tray icon, with a program beside it for its shortcuts to open.

#include "Driver.h"
#include "res/Resource.h"

#include <windows.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app_test {

// Control ids of the two dialogs.
inline constexpr int kList = IDC_LIST_PARAMETER;
inline constexpr int kAdd = IDC_BUTTON_ADD;
inline constexpr int kRemove = IDC_BUTTON_REMOVE;
inline constexpr int kEdit = IDC_BUTTON_EDIT;
inline constexpr int kHotKeyDisplay = IDC_STATIC_HOTKEY_TEXT;
inline constexpr int kNameDisplay = IDC_STATIC_NAME_TEXT;
inline constexpr int kEditorName = IDC_EDIT_NAME;
inline constexpr int kEditorPath = IDC_EDIT_PATH;
inline constexpr int kEditorParameter = IDC_EDIT_PARAMETER;
inline constexpr int kEditorHotKey = IDC_EDIT_HOTKEY;
inline constexpr int kEditorOk = IDC_BUTTON_OK;
inline constexpr int kEditorCancel = IDC_BUTTON_CANCEL;

// One line written by the launch recorder.
struct Launch {
    std::string folder;
    std::string arguments;
    bool operator==(const Launch&) const = default;
};

struct Combination {
    std::vector<WORD> modifiers;
    WORD key;
};

// What the editor is to be filled with; a field left empty is cleared.
struct EditorInput {
    std::wstring name;
    std::wstring path;
    std::wstring parameter;
    std::optional<Combination> hotKey;
};

// The working folder with the launch recorder copied into its Tools folder.
class Workspace {
public:
    Workspace();

    const std::filesystem::path& Folder() const { return folder_.Path(); }
    std::filesystem::path Tools() const { return Folder() / "Tools"; }
    std::filesystem::path Recorder() const { return Tools() / "recorder.exe"; }
    std::filesystem::path Catalogue() const { return Folder() / "Vantrel.xml"; }
    // Writes Vantrel.xml with these ShortCut elements (attribute texts as given).
    void WriteCatalogue(const std::vector<std::string>& shortCutElements) const;
    // The catalogue file's bytes; empty when it does not exist.
    std::string CatalogueText() const;
    bool CatalogueExists() const;
    std::vector<Launch> Launches() const;
    // Waits until at least that many launches are recorded.
    bool WaitForLaunches(std::size_t count, gui::Timeout timeout = gui::kDefaultTimeout) const;

private:
    gui::TempFolder folder_;
};

// One ShortCut element in the stored form, paths written as given.
std::string ShortCutElement(const std::string& name, const std::string& path,
                            const std::string& parameter = "", const std::string& hotKey = "0|0");

class Vantrel {
public:
    explicit Vantrel(const Workspace& workspace);

    bool Started() const { return main_ != nullptr; }
    gui::Process& Process() { return *process_; }
    HWND Main() const { return main_; }
    HWND Control(int id) const { return GetDlgItem(main_, id); }

    std::vector<std::wstring> Items() const;
    std::wstring ShownName() const { return gui::ControlText(main_, kNameDisplay); }
    std::wstring ShownHotKey() const { return gui::ControlText(main_, kHotKeyDisplay); }
    int Selection() const;

    // Clicks the list item, as a user selects it.
    void Select(int index);
    void DoubleClickItem(int index);
    void ClickButton(int id);
    // Brings the main dialog to the front and gives it the keyboard.
    bool Activate() const;

    // The editor "Edit Shortcut", once it shows.
    HWND WaitForEditor() const;
    // Fills every field of the open editor as a user types, captures the combination, and confirms:
    // then waits until the program has taken the change (and saved it) or shows why not.
    void FillEditor(HWND editor, const EditorInput& input, bool confirm = true);
    // Add, the editor filled and confirmed.
    void Add(const EditorInput& input);

    HWND WaitForMessageBox(gui::Timeout timeout = gui::kDefaultTimeout) const;
    // Waits for a message box, reads its text and answers it.
    std::wstring AnswerMessageBox(int button = IDOK);
    bool MessageBoxShown() const;

    // Opens the main dialog's system menu by Alt+Space; whether it showed.
    bool OpenSystemMenu();
    // Minimises through the system menu, as the keyboard does it.
    void Minimise();
    bool Visible() const { return IsWindowVisible(main_) != FALSE; }
    bool Ended(gui::Timeout timeout = gui::kDefaultTimeout) const {
        return process_->WaitForExit(timeout).has_value();
    }

private:
    POINT ItemCentre(int index) const;
    // After Ok in the editor: until it has closed and the main dialog's thread is past the change,
    // or a message box tells why it was not taken.
    void AwaitConfirmation(HWND editor) const;

    std::unique_ptr<gui::Process> process_;
    HWND main_ = nullptr;
};

} // namespace app_test
