// The selection display of the main dialog: the name, the hot key and the icon of the selected
// shortcut, the icon in its place beside the name at the screen's resolution.
#include "Conversion.h"
#include "ScreenPixels.h"
#include "VantrelUnderTest.h"
#include "orvo/HotKey.h"
#include "orvo/ScopedOwners.h"
#include "res/MainDialogLayout.h"
#include "res/Resource.h"

#include <gtest/gtest.h>

#include <shellapi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

using namespace app_test;
using namespace std::chrono_literals;

std::string Path(const std::filesystem::path& path) {
    return Text::WideToAnsi(path.wstring());
}

// The dialog's base units, read off its client area: the system makes each side of the template's
// size MulDiv(units, base, 4 or 8) pixels.
POINT BaseUnits(HWND dialog) {
    RECT client{};
    GetClientRect(dialog, &client);
    POINT base{0, 0};
    for (int unit = 1; unit < 200; ++unit) {
        if (base.x == 0 && MulDiv(VANTREL_DIALOG_WIDTH, unit, 4) == client.right) {
            base.x = unit;
        }
        if (base.y == 0 && MulDiv(VANTREL_DIALOG_HEIGHT, unit, 8) == client.bottom) {
            base.y = unit;
        }
    }
    return base;
}

// Where the icon belongs, on the screen: the program's place in dialog units, the system's icon size.
RECT IconPlace(HWND main) {
    const POINT base = BaseUnits(main);
    POINT origin{MulDiv(kShortCutIconPlace.x, base.x, 4), MulDiv(kShortCutIconPlace.y, base.y, 8)};
    ClientToScreen(main, &origin);
    return {origin.x, origin.y, origin.x + GetSystemMetrics(SM_CXICON),
            origin.y + GetSystemMetrics(SM_CYICON)};
}

RECT ScreenRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

TEST(Selection, TheIconsPlaceLiesBesideTheNameBelowTheListInsideTheDialog) {
    Workspace workspace;
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    const POINT base = BaseUnits(vantrel.Main());
    ASSERT_GT(base.x, 0);
    ASSERT_GT(base.y, 0);
    const RECT icon = IconPlace(vantrel.Main());
    RECT client{};
    GetClientRect(vantrel.Main(), &client);
    MapWindowPoints(vantrel.Main(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_GE(icon.left, client.left);
    EXPECT_LE(icon.bottom, client.bottom);
    EXPECT_GE(icon.top, ScreenRect(vantrel.Control(kList)).bottom) << "the icon would lie on the list";
    EXPECT_LE(icon.right, ScreenRect(vantrel.Control(kNameDisplay)).left) << "the icon would lie on the name";
    EXPECT_LE(icon.right, ScreenRect(GetDlgItem(vantrel.Main(), IDC_STATIC_NAME)).left)
        << "the icon would lie on its label";
}

// The icon drawn over what its place shows while no icon is drawn there.
gui::Pixels Expected(const gui::Pixels& background, HICON icon) {
    return gui::DrawnPixels(background, [icon](HDC dc) { DrawIcon(dc, 0, 0, icon); });
}

std::wstring ScreenshotName() {
    const char* dpi = std::getenv("VANTREL_DPI");
    return dpi && std::string(dpi) != "96"
               ? L"main-selection-" + std::wstring(dpi, dpi + std::strlen(dpi)) + L"dpi.png"
               : L"main-selection.png";
}

TEST(Selection, ShowsNameHotKeyAndTheIconOfEachKindOfTarget) {
    Workspace workspace;
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    const std::string program = std::string(windows) + "\\notepad.exe";
    const std::filesystem::path document = workspace.Folder() / "notes.txt";
    { std::ofstream(document) << "text"; }
    workspace.WriteCatalogue({
        ShortCutElement("Program", program, "", "3|78"),
        ShortCutElement("Document", Path(document)),
        ShortCutElement("Folder", Path(workspace.Tools())),
        ShortCutElement("Missing", Path(workspace.Folder() / "nothing-here.exe")),
        // As the shell copies a path: in double quotes, which are no part of the name.
        ShortCutElement("Quoted", "&quot;" + program + "&quot;"),
        // The system's folder as the environment names it on every computer.
        ShortCutElement("Variable", "%SystemRoot%\\notepad.exe"),
    });
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    ASSERT_EQ(vantrel.Items(), (std::vector<std::wstring>{L"Document", L"Folder", L"Missing", L"Program",
                                                          L"Quoted", L"Variable"}));

    const Orvo::ScopedIcon extracted(ExtractIconA(GetModuleHandleA(nullptr), program.c_str(), 0));
    ASSERT_TRUE(extracted) << "the system program has an icon to show";
    const Orvo::ScopedLibrary resources(LoadLibraryExW(VANTREL_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_TRUE(resources);
    HICON application = LoadIconW(resources.Get(), MAKEINTRESOURCEW(IDR_MAINFRAME));
    HICON folder = LoadIconW(resources.Get(), MAKEINTRESOURCEW(IDI_FOLDER));
    // Nothing selected yet: the name display names no shortcut, so no icon is drawn.
    const gui::Pixels background = gui::ScreenPixels(IconPlace(vantrel.Main()));
    ASSERT_EQ(background.width, GetSystemMetrics(SM_CXICON));
    const gui::Pixels expectedProgram = Expected(background, extracted.Get());
    const gui::Pixels expectedApplication = Expected(background, application);
    const gui::Pixels expectedFolder = Expected(background, folder);
    ASSERT_NE(expectedProgram, expectedApplication);
    ASSERT_NE(expectedApplication, expectedFolder);

    const struct {
        int index;
        std::wstring name;
        std::wstring hotKey;
        const gui::Pixels* icon;
    } cases[] = {
        {3, L"Program", Text::AnsiToWide(Orvo::HotKey::ValueToString({3, 78})), &expectedProgram},
        {0, L"Document", L"", &expectedApplication},
        {1, L"Folder", L"", &expectedFolder},
        {2, L"Missing", L"", &expectedFolder},
        {4, L"Quoted", L"", &expectedProgram},
        {5, L"Variable", L"", &expectedProgram},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vantrel.Select(c.index);
        EXPECT_TRUE(gui::WaitUntil([&] { return vantrel.ShownName() == c.name; }, 5s));
        EXPECT_EQ(vantrel.ShownHotKey(), c.hotKey);
        EXPECT_TRUE(
            gui::WaitUntil([&] { return gui::ScreenPixels(IconPlace(vantrel.Main())) == *c.icon; }, 5s));
        if (c.name == L"Program") {
            gui::SaveScreenshot(vantrel.Main(), ScreenshotName());
        }
    }
}

// The width of what the display shows: the columns of its client area that differ from its
// background, as its bottom right pixel shows it, which no text of these names reaches.
int InkWidth(HWND display) {
    RECT client{};
    GetClientRect(display, &client);
    MapWindowPoints(display, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const gui::Pixels pixels = gui::ScreenPixels(client);
    if (pixels.width == 0) {
        return -1;
    }
    const COLORREF background = pixels.At(pixels.width - 1, pixels.height - 1);
    int first = pixels.width;
    int last = -1;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            if (pixels.At(x, y) != background) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return last < first ? 0 : last - first + 1;
}

// An ampersand is a character of the name like any other, not the mark of a keyboard shortcut
// that would hide it and underline the character after it.
TEST(Selection, TheNameDisplayShowsAmpersandsAsTheyAre) {
    const struct {
        std::string name;
        std::string withoutAmpersand;
    } cases[] = {
        {"A&B", "AB"},
        {"Tom & Jerry", "Tom  Jerry"},
    };
    Workspace workspace;
    std::vector<std::string> elements;
    for (const auto& c : cases) {
        for (const std::string& name : {c.name, c.withoutAmpersand}) {
            std::string escaped;
            for (const char ch : name) {
                escaped += ch == '&' ? std::string("&amp;") : std::string(1, ch);
            }
            elements.push_back(ShortCutElement(escaped, "C:\\x.exe"));
        }
    }
    workspace.WriteCatalogue(elements);
    Vantrel vantrel(workspace);
    ASSERT_TRUE(vantrel.Started());
    const std::vector<std::wstring> items = vantrel.Items();
    const auto widthOf = [&](const std::string& name) {
        const auto found = std::ranges::find(items, Text::AnsiToWide(name));
        if (found == items.end()) {
            return -1;
        }
        vantrel.Select(static_cast<int>(found - items.begin()));
        gui::WaitUntil([&] { return vantrel.ShownName() == Text::AnsiToWide(name); }, 5s);
        // The display repaints some time after its text has changed: until then it may still show
        // the name before. Painted, it shows the same on every later look.
        HWND display = vantrel.Control(kNameDisplay);
        RedrawWindow(display, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        int width = -1;
        gui::WaitUntil(
            [&] {
                const int before = width;
                width = InkWidth(display);
                std::this_thread::sleep_for(100ms);
                return width > 0 && width == before && InkWidth(display) == width;
            },
            5s);
        return width;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int without = widthOf(c.withoutAmpersand);
        const int with = widthOf(c.name);
        ASSERT_GT(without, 0);
        // The ampersand's own glyph makes the text wider by more than an underline would.
        EXPECT_GT(with, without + 2);
    }
}

} // namespace
