#include "VantrelUnderTest.h"

#include "TrayArea.h"

#include "orvo/ScopedOwners.h"

#include <fstream>
#include <thread>

namespace app_test {

using namespace std::chrono_literals;

Workspace::Workspace() {
    std::filesystem::create_directories(Tools());
    std::filesystem::copy_file(RECORDER_EXE, Recorder());
}

std::string ShortCutElement(const std::string& name, const std::string& path, const std::string& parameter,
                            const std::string& hotKey) {
    return "<ShortCut Path=\"" + path + "\" Name=\"" + name + "\" Parameter=\"" + parameter + "\" HotKey=\"" +
           hotKey + "\"/>";
}

void Workspace::WriteCatalogue(const std::vector<std::string>& shortCutElements) const {
    std::ofstream out(Catalogue(), std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"euc-kr\"?>\r\n<ShortCutList>\r\n";
    for (const auto& element : shortCutElements) {
        out << element << "\r\n";
    }
    out << "</ShortCutList>\r\n";
}

std::string Workspace::CatalogueText() const {
    // Read as by someone who only looks: a save is the file replaced, and at the first one a file the
    // load could not keep is moved aside, and both are refused while any handle holds the file without
    // sharing its deletion. A plain stream shares reading and writing only: a save that came while a
    // test polled for it failed, and the program told the user so.
    const Orvo::ScopedHandle file(CreateFileW(Catalogue().c_str(), GENERIC_READ,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string text;
    if (!file) {
        return text;
    }
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
        text.append(buffer, read);
    }
    return text;
}

bool Workspace::CatalogueExists() const {
    return std::filesystem::exists(Catalogue());
}

std::vector<Launch> Workspace::Launches() const {
    std::vector<Launch> launches;
    std::ifstream in(Tools() / "launches.txt", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const auto bar = line.find('|');
        if (bar != std::string::npos) {
            launches.push_back({line.substr(0, bar), line.substr(bar + 1)});
        }
    }
    return launches;
}

bool Workspace::WaitForLaunches(std::size_t count, gui::Timeout timeout) const {
    return gui::WaitUntil([&] { return Launches().size() >= count; }, timeout);
}

namespace {

struct DialogQuery {
    DWORD processId;
    // The main dialog holds the list; its message boxes, of the same caption and class, do not.
    bool main;
    HWND found;
};

BOOL CALLBACK FindDialog(HWND hwnd, LPARAM param) {
    auto* query = reinterpret_cast<DialogQuery*>(param);
    DWORD processId = 0;
    GetWindowThreadProcessId(hwnd, &processId);
    wchar_t className[64] = {};
    GetClassNameW(hwnd, className, 64);
    if (processId == query->processId && IsWindowVisible(hwnd) && std::wstring(className) == L"#32770" &&
        gui::WindowText(hwnd) == L"Vantrel" && (GetDlgItem(hwnd, kList) != nullptr) == query->main) {
        query->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindVantrelDialog(DWORD processId, bool main) {
    DialogQuery query{processId, main, nullptr};
    EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

HWND FindMessageBox(DWORD processId) {
    return FindVantrelDialog(processId, false);
}

} // namespace

Vantrel::Vantrel(const Workspace& workspace)
    : process_(std::make_unique<gui::Process>(VANTREL_EXE, L"", workspace.Folder())) {
    if (process_->Started()) {
        // Not a message box it may show right at start.
        gui::WaitUntil([&] { return (main_ = FindVantrelDialog(process_->Id(), true)) != nullptr; });
        // The program registers its hot keys once its window has painted, and waits for input only
        // after that: from here on every combination of its list is live.
        if (main_ != nullptr) {
            WaitForInputIdle(process_->Handle(), static_cast<DWORD>(gui::kDefaultTimeout.count()));
        }
    }
}

std::vector<std::wstring> Vantrel::Items() const {
    return gui::ListBoxItems(Control(kList));
}

int Vantrel::Selection() const {
    return static_cast<int>(SendMessageW(Control(kList), LB_GETCURSEL, 0, 0));
}

POINT Vantrel::ItemCentre(int index) const {
    HWND list = Control(kList);
    const auto height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    const auto top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
    POINT point{20, (index - top) * height + height / 2};
    ClientToScreen(list, &point);
    return point;
}

void Vantrel::Select(int index) {
    Activate();
    gui::Click(ItemCentre(index));
    gui::WaitUntil([&] { return Selection() == index; });
}

void Vantrel::DoubleClickItem(int index) {
    Activate();
    gui::DoubleClick(ItemCentre(index));
}

void Vantrel::ClickButton(int id) {
    Activate();
    gui::Click(gui::CentreOf(Control(id)));
}

bool Vantrel::Activate() const {
    return gui::Activate(main_);
}

HWND Vantrel::WaitForEditor() const {
    return gui::WaitForWindow(process_->Id(), L"#32770", L"Edit Shortcut");
}

namespace {

// The control that has the keyboard focus in the window's thread.
HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

} // namespace

void Vantrel::FillEditor(HWND editor, const EditorInput& input, bool confirm) {
    gui::Activate(editor);
    const auto type = [&](int field, const std::wstring& text) {
        gui::Click(gui::CentreOf(GetDlgItem(editor, field)));
        gui::WaitUntil([&] { return FocusOf(editor) == GetDlgItem(editor, field); }, 3s);
        // Select what the field holds, so that typing replaces it.
        gui::PressCombination({VK_CONTROL}, 'A');
        gui::PressKey(VK_DELETE);
        gui::TypeText(text);
        gui::WaitUntil([&] { return gui::ControlText(editor, field) == text; });
    };
    type(kEditorName, input.name);
    type(kEditorPath, input.path);
    type(kEditorParameter, input.parameter);
    if (input.hotKey) {
        HWND field = GetDlgItem(editor, kEditorHotKey);
        gui::Click(gui::CentreOf(field));
        gui::WaitUntil([&] { return FocusOf(editor) == field; }, 3s);
        const std::wstring before = gui::WindowText(field);
        const auto& modifiers = input.hotKey->modifiers;
        for (WORD modifier : modifiers) {
            gui::KeyDown(modifier);
        }
        // A user holds the modifiers a while before the key. Under Wine a key that followed its
        // modifiers at once was at times read without them (the program's thread still had the
        // state of the keys from a moment before).
        std::this_thread::sleep_for(120ms);
        gui::PressKey(input.hotKey->key);
        // The capture reads the modifiers while it handles the key: they stay down until it has.
        gui::WaitUntil([&] { return gui::WindowText(field) != before; }, 3s);
        for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier) {
            gui::KeyUp(*modifier);
        }
    }
    if (confirm) {
        gui::Click(gui::CentreOf(GetDlgItem(editor, kEditorOk)));
        AwaitConfirmation(editor);
    }
}

void Vantrel::AwaitConfirmation(HWND editor) const {
    // Taken, the change is saved on the window's thread as the editor closes, and that thread answers
    // no other message until the save is done: a test reads the file only once it has answered. The
    // system refuses to replace a file anyone holds open, even with its deletion shared, so a look at
    // the file during the save would make the save fail, and the program would tell the user so.
    gui::WaitUntil([&] { return !IsWindow(editor) || MessageBoxShown(); });
    if (!IsWindow(editor)) {
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(main_, WM_NULL, 0, 0, SMTO_NORMAL,
                            static_cast<UINT>(gui::kDefaultTimeout.count()), &answer);
    }
}

void Vantrel::Add(const EditorInput& input) {
    ClickButton(kAdd);
    FillEditor(WaitForEditor(), input);
}

HWND Vantrel::WaitForMessageBox(gui::Timeout timeout) const {
    HWND box = nullptr;
    gui::WaitUntil([&] { return (box = FindMessageBox(process_->Id())) != nullptr; }, timeout);
    return box;
}

std::wstring Vantrel::AnswerMessageBox(int button) {
    HWND box = WaitForMessageBox();
    if (box == nullptr) {
        return L"(no message box)";
    }
    const std::wstring text = gui::MessageBoxText(box);
    gui::AnswerMessageBox(box, button);
    gui::WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); });
    return text;
}

bool Vantrel::MessageBoxShown() const {
    return FindMessageBox(process_->Id()) != nullptr;
}

bool Vantrel::OpenSystemMenu() {
    Activate();
    gui::PressCombination({VK_MENU}, VK_SPACE);
    return gui::WaitUntil(MenuShown, 3s);
}

void Vantrel::Minimise() {
    // The system menu's "Minimize" item has the mnemonic n.
    OpenSystemMenu();
    gui::PressKey('N');
    gui::WaitUntil([&] { return !Visible(); });
}

} // namespace app_test
