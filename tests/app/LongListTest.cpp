// A user with a long list: Add, Edit and Remove on 10,000 shortcuts, many of them on combinations
// that other entries hold too, in the real program; the list, its selection, the displays and the
// file afterwards.
#include "RecordingWindow.h"
#include "VantrelUnderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace app_test;

constexpr int kShortcuts = 10000;

std::string EntryName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "Entry %05d", number);
    return name;
}

// The names the file holds, in its order.
std::vector<std::wstring> NamesInFile(const std::string& text) {
    std::vector<std::wstring> names;
    const std::string marker = "Name=\"";
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) {
        at += marker.size();
        const std::size_t end = text.find('"', at);
        const std::string name = text.substr(at, end - at);
        names.emplace_back(name.begin(), name.end());
    }
    return names;
}

// Each text read from the other process costs a few round trips through Wine's server, 10,000 of
// them about ten seconds: after each change the test reads the count and the items around it,
// and the whole list once, at the end.
int Count(const Vantrel& vantrel) {
    return static_cast<int>(SendMessageW(vantrel.Control(kList), LB_GETCOUNT, 0, 0));
}

std::wstring ItemText(const Vantrel& vantrel, int index) {
    const HWND list = vantrel.Control(kList);
    std::wstring text(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, index, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

TEST(LongList, AddEditAndRemoveOnTenThousandShortcutsKeepListSelectionAndFileRight) {
    Workspace workspace;
    std::vector<std::string> elements;
    std::vector<std::wstring> expected;
    for (int i = 0; i < kShortcuts; ++i) {
        // Every second entry has a hot key; Ctrl+Alt+Shift+Win with a digit, so that the ten
        // combinations repeat through the list and no other test's combination is taken.
        const std::string hotKey = i % 2 == 1 ? "15|" + std::to_string(0x30 + (i / 2) % 10) : "0|0";
        elements.push_back(
            ShortCutElement(EntryName(i), "C:\\Tools\\tool" + std::to_string(i) + ".exe", "", hotKey));
        const std::string name = EntryName(i);
        expected.emplace_back(name.begin(), name.end());
    }
    workspace.WriteCatalogue(elements);
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    ASSERT_TRUE(gui::WaitUntil([&] { return Count(vantrel) == kShortcuts; }));
    const auto around = [&](std::size_t index) {
        for (std::size_t i = index == 0 ? 0 : index - 1; i < std::min(index + 2, expected.size()); ++i) {
            EXPECT_EQ(ItemText(vantrel, static_cast<int>(i)), expected[i]) << "item " << i;
        }
    };
    around(0);
    around(expected.size() - 1);
    // Each of the ten combinations is live, through the first entry on it, once the program waits
    // for input.
    gui::RecordingWindow other({});
    for (UINT digit = '0'; digit <= '9'; ++digit) {
        const bool taken = RegisterHotKey(other.Handle(), 1, 15, digit) != FALSE;
        EXPECT_FALSE(taken) << "15|" << digit << " is free";
        if (taken) {
            UnregisterHotKey(other.Handle(), 1);
        }
    }

    // Add: the new entry takes its place in key order; nothing is selected after the rebuild.
    vantrel.Add({L"Entry 05000 added", workspace.Recorder().wstring(), L"", std::nullopt});
    const auto added = expected.insert(
        std::upper_bound(expected.begin(), expected.end(), std::wstring(L"Entry 05000 added")),
        L"Entry 05000 added");
    ASSERT_TRUE(gui::WaitUntil([&] { return Count(vantrel) == kShortcuts + 1; }));
    around(static_cast<std::size_t>(added - expected.begin()));
    EXPECT_EQ(vantrel.Selection(), LB_ERR);

    // Edit: a rename moves the entry; the displays follow it, nothing is selected.
    vantrel.Select(3);
    ASSERT_TRUE(gui::WaitUntil([&] { return vantrel.ShownName() == L"Entry 00003"; }));
    EXPECT_EQ(vantrel.ShownHotKey(), L"Alt Ctrl Shift Win + 1");
    vantrel.ClickButton(kEdit);
    HWND editor = vantrel.WaitForEditor();
    ASSERT_NE(editor, nullptr);
    vantrel.FillEditor(editor, {L"Entry 09999 renamed", L"C:\\Tools\\renamed.exe", L"", std::nullopt});
    expected.erase(expected.begin() + 3);
    expected.push_back(L"Entry 09999 renamed");
    ASSERT_TRUE(gui::WaitUntil([&] { return ItemText(vantrel, kShortcuts) == L"Entry 09999 renamed"; }));
    EXPECT_EQ(Count(vantrel), kShortcuts + 1);
    around(3);
    around(expected.size() - 1);
    EXPECT_EQ(vantrel.Selection(), LB_ERR);
    EXPECT_EQ(vantrel.ShownName(), L"Entry 09999 renamed");

    // Remove: the first entry goes; displays empty, nothing selected.
    vantrel.Select(0);
    ASSERT_TRUE(gui::WaitUntil([&] { return vantrel.ShownName() == L"Entry 00000"; }));
    vantrel.ClickButton(kRemove);
    expected.erase(expected.begin());
    ASSERT_TRUE(gui::WaitUntil([&] { return Count(vantrel) == kShortcuts; }));
    EXPECT_EQ(vantrel.Items(), expected);
    EXPECT_EQ(vantrel.Selection(), LB_ERR);
    EXPECT_EQ(vantrel.ShownName(), L"");
    EXPECT_EQ(vantrel.ShownHotKey(), L"");

    // The file was written whole after each change: the last one holds the list as shown, and
    // every hot key of the entries kept.
    ASSERT_TRUE(gui::WaitUntil([&] { return NamesInFile(workspace.CatalogueText()) == expected; }));
    const std::string text = workspace.CatalogueText();
    EXPECT_NE(text.find("Name=\"Entry 00001\" Parameter=\"\" HotKey=\"15|48\""), std::string::npos);
    EXPECT_NE(text.find("Name=\"Entry 09999\" Parameter=\"\" HotKey=\"15|57\""), std::string::npos);
    EXPECT_NE(text.find("Path=\"C:\\Tools\\renamed.exe\" Name=\"Entry 09999 renamed\""), std::string::npos);
}

} // namespace
