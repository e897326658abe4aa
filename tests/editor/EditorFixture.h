#pragma once

// Opens the shortcut editor on a record of a small catalogue, on a thread of its own, in a fresh
// current folder (where its log goes), and drives it as a user would.

#include "Driver.h"
#include "EditDlg.h"
#include "ShortCutCatalogue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

// What the editor may change in a record, to compare before and after.
struct RecordState {
    std::string name;
    std::string path;
    std::string parameter;
    HotKeyValue hotKey;
    int ctrlId;
    bool registered;
    bool operator==(const RecordState&) const = default;
};
RecordState StateOf(const ShortCutInfo& record);
void PrintTo(const RecordState& state, std::ostream* out);

// The system's own name of a key, as a hot key's display text ends in it.
std::string SystemKeyName(UINT vk);

class EditorTest : public ::testing::Test {
public:
    EditorTest();
    ~EditorTest() override;

    // The catalogue every test starts with: Tools on Ctrl+Q, Mail on Ctrl+Alt+M, Notes without.
    ShortCutInfo& Record(const std::string& name) { return catalogue_.at(name); }
    ShortCutInfo& AddRecord(const std::string& name, const std::string& path, const std::string& parameter,
                            HotKeyValue hotKey);

    // Opens the editor on the record and waits until it has the focus.
    HWND Open(ShortCutInfo& record);
    // Waits for the editor to end and gives its result.
    std::optional<INT_PTR> Result();

    HWND Control(int id) const { return GetDlgItem(dialog_, id); }
    std::wstring Text(int id) const { return gui::ControlText(dialog_, id); }
    HWND Focused() const;
    // Clicks into the control and waits until it has the focus.
    void Focus(int id);
    // Replaces the field's text by typing, as a user selects it all and types over it.
    void Retype(int id, const std::wstring& text);
    // Waits until the field shows the text; a failure tells what it shows instead.
    ::testing::AssertionResult Shows(int id, const std::wstring& text) const;
    // A PNG of the editor once everything in it has been painted.
    bool Screenshot(const std::wstring& fileName) const;
    // A top-level dialog of the editor's thread other than the editor itself (a browser, a file dialog).
    HWND WaitForChildDialog() const;

    gui::TempFolder folder_;
    ShortCutCatalogue::ShortCutMap catalogue_;

private:
    std::wstring previousDirectory_;
    INT_PTR result_ = 0;
    std::optional<CEditDlg> editor_;
    std::optional<gui::WindowThread> thread_;
    HWND dialog_ = nullptr;
};
