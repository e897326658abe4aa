/*
 * Runs the shortcut editor as a real modal dialog and drives it with mouse and keyboard input from
 * the test thread. The constructor moves into a temporary folder and fills the catalogue, Open
 * starts the dialog on a second thread, and Result waits for that thread to end. Input goes
 * through the helpers between those two calls, which poll because the dialog handles it on its own
 * thread.
 */
#include "EditorFixture.h"

#include <ostream>

using namespace std::chrono_literals;

RecordState StateOf(const ShortCutInfo& record) {
    return {record.Name,
            record.Path,
            record.Parameter,
            record.HotKey.GetValue(),
            record.HotKey.GetCtrlId(),
            record.HotKey.IsRegistered()};
}

void PrintTo(const RecordState& state, std::ostream* out) {
    *out << "{\"" << state.name << "\", \"" << state.path << "\", \"" << state.parameter << "\", {"
         << state.hotKey.modifier << ", " << state.hotKey.vk << "}, id " << state.ctrlId
         << (state.registered ? ", registered}" : "}");
}

std::string SystemKeyName(UINT vk) {
    char name[256] = {};
    LONG scan = static_cast<LONG>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    switch (vk) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_DIVIDE:
    case VK_NUMLOCK:
    case VK_APPS:
        // GetKeyNameTextA takes the scan code in bits 16 to 23 and the extended-key flag in bit
        // 24, which this bit becomes after the shift. Delete's 0x53 turns into 0x153; without the
        // flag the name would be that of the numeric keypad key.
        scan |= 0x100;
        break;
    default:
        break;
    }
    GetKeyNameTextA(scan << 16, name, sizeof name);
    return name;
}

EditorTest::EditorTest() {
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    previousDirectory_ = current;
    SetCurrentDirectoryW(folder_.Path().c_str());
    AddRecord("Tools", "C:\\Tools\\app.exe", "-v", {MOD_CONTROL, 'Q'});
    AddRecord("Mail", "C:\\Mail\\mail.exe", "", {MOD_CONTROL | MOD_ALT, 'M'});
    AddRecord("Notes", "C:\\Notes", "", {});
}

EditorTest::~EditorTest() {
    // The thread goes first because its body uses editor_ and result_.
    thread_.reset();
    // Windows does not remove a folder that is a process's current directory, and folder_ is
    // destroyed only after this body.
    SetCurrentDirectoryW(previousDirectory_.c_str());
}

ShortCutInfo& EditorTest::AddRecord(const std::string& name, const std::string& path,
                                    const std::string& parameter, HotKeyValue hotKey) {
    ShortCutInfo record(nullptr, name, parameter, path);
    record.HotKey.SetValue(hotKey);
    // A record of the same name is replaced. The reference is to the catalogue's copy, not to the
    // local record.
    return catalogue_.insert_or_assign(name, record).first->second;
}

HWND EditorTest::Open(ShortCutInfo& record) {
    editor_.emplace(&record, &catalogue_);
    // DoModal blocks until the dialog closes, so it needs a thread of its own to leave the test
    // free to send input.
    thread_.emplace([this] { result_ = editor_->DoModal(); });
    dialog_ = gui::WaitForThreadWindow(thread_->ThreadId(), L"#32770", L"Edit Shortcut");
    if (dialog_ && !gui::Activate(dialog_)) {
        return nullptr;
    }
    return dialog_;
}

std::optional<INT_PTR> EditorTest::Result() {
    // Waiting for the end comes before reading result_, which the dialog's thread writes. Null
    // means that no editor was opened or that it did not end in time.
    if (!thread_ || !thread_->WaitForEnd()) {
        return std::nullopt;
    }
    return result_;
}

HWND EditorTest::Focused() const {
    // GetFocus would see only the calling thread's focus, so the dialog's thread is queried
    // instead. If the query fails, the zeroed structure gives null.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(thread_->ThreadId(), &info);
    return info.hwndFocus;
}

void EditorTest::Focus(int id) {
    gui::Click(gui::CentreOf(Control(id)));
    EXPECT_TRUE(gui::WaitUntil([&] { return Focused() == Control(id); })) << "focus on " << id;
}

void EditorTest::Retype(int id, const std::wstring& text) {
    Focus(id);
    // End, then Shift+Home, selects the whole line. Delete is pressed separately so that an empty
    // text also clears the field.
    gui::PressKey(VK_END);
    gui::KeyDown(VK_SHIFT);
    gui::PressKey(VK_HOME);
    gui::KeyUp(VK_SHIFT);
    gui::PressKey(VK_DELETE);
    gui::TypeText(text);
    EXPECT_TRUE(Shows(id, text)) << "typed into " << id;
}

::testing::AssertionResult EditorTest::Shows(int id, const std::wstring& text) const {
    if (gui::WaitUntil([&] { return Text(id) == text; }, 5s)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the field shows \"" << Text(id) << "\"";
}

bool EditorTest::Screenshot(const std::wstring& fileName) const {
    // No update rectangle means no painting is pending. The dialog and its direct children are
    // checked; if the wait runs out, the picture is taken anyway.
    const auto painted = [](HWND window) { return !GetUpdateRect(window, nullptr, FALSE); };
    gui::WaitUntil([&] {
        if (!painted(dialog_)) {
            return false;
        }
        for (HWND child = GetWindow(dialog_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (!painted(child)) {
                return false;
            }
        }
        return true;
    });
    return gui::SaveScreenshot(dialog_, fileName);
}

HWND EditorTest::WaitForChildDialog() const {
    struct Query {
        HWND editor;
        HWND found;
    } query{dialog_, nullptr};
    gui::WaitUntil([&] {
        // The callback captures nothing, so the query travels through the LPARAM. The editor has
        // the same window class as the dialog sought and is excluded by its handle.
        EnumThreadWindows(
            thread_->ThreadId(),
            [](HWND hwnd, LPARAM param) {
                auto* q = reinterpret_cast<Query*>(param);
                wchar_t cls[16] = {};
                GetClassNameW(hwnd, cls, 16);
                if (hwnd != q->editor && IsWindowVisible(hwnd) && std::wstring(cls) == L"#32770") {
                    q->found = hwnd;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&query));
        return query.found != nullptr;
    });
    return query.found;
}
