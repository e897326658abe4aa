// Launching for real: a probe program as the target records its command line and working
// directory; a folder opens in Wine's explorer; a real key press launches every entry on it.
#include "CatalogueWindow.h"

#include "CurrentFolder.h"
#include "Driver.h"
#include "OwnErrorLog.h"
#include "ShortCutLaunch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Launched {
    std::string program;
    std::string folder;
    std::string arguments;
};

// Copies of the probe under a temporary folder, and what they wrote when they ran.
class Probes {
public:
    Probes() : log_(folder_.Path() / "probe.log") {
        SetEnvironmentVariableA("VANTREL_PROBE_LOG", log_.string().c_str());
    }

    // The probe installed as <folder>\<name>.exe; returns its path.
    std::string Install(const std::string& subfolder, const std::string& name) const {
        const fs::path target = folder_.Path() / subfolder / (name + ".exe");
        fs::create_directories(target.parent_path());
        fs::copy_file(LAUNCH_PROBE_EXE, target, fs::copy_options::overwrite_existing);
        return target.string();
    }

    std::string Folder(const std::string& subfolder) const { return (folder_.Path() / subfolder).string(); }

    std::vector<Launched> Runs() const {
        std::vector<Launched> runs;
        std::ifstream in(log_, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            Launched run;
            std::getline(fields, run.program, '|');
            std::getline(fields, run.folder, '|');
            std::getline(fields, run.arguments);
            runs.push_back(run);
        }
        return runs;
    }

    std::vector<Launched> WaitForRuns(std::size_t count) const {
        gui::WaitUntil([&] { return Runs().size() >= count; });
        return Runs();
    }

private:
    gui::TempFolder folder_;
    fs::path log_;
};

class LaunchTest : public testing::Test {
protected:
    ~LaunchTest() override { catalogue.UnregisterAllHotKeys(); }

    Probes probes;
    CatalogueWindow catalogue;
};

struct Target {
    const char* name;
    const char* parameter;
};

class LaunchFromTheList : public LaunchTest, public testing::WithParamInterface<Target> {};

TEST_P(LaunchFromTheList, StartsTheProgramWithItsParametersInItsOwnFolder) {
    const std::string path = probes.Install("Tools", "app");
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record(GetParam().name, {}, path, GetParam().parameter)));
    catalogue.ShowName(GetParam().name);
    catalogue.OnLbnDblclkListParameter();

    const auto runs = probes.WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].program, path);
    EXPECT_EQ(runs[0].folder, probes.Folder("Tools"));
    EXPECT_EQ(runs[0].arguments, GetParam().parameter);
}

INSTANTIATE_TEST_SUITE_P(Table, LaunchFromTheList,
                         testing::Values(Target{"WithParameters", "-v"}, Target{"WithoutParameters", ""},
                                         Target{"QuotedParameters", "\"two words\" -x=1 'single'"}),
                         [](const testing::TestParamInfo<Target>& test) {
                             return std::string(test.param.name);
                         });

TEST_F(LaunchTest, ANameDisplayThatNamesNoEntryLaunchesNothingAndIsLogged) {
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Tool", {}, probes.Install("Tools", "app"))));
    const gui::OwnErrorLog log;
    // Before anything was selected, the display holds a single blank.
    ASSERT_EQ(catalogue.ShownName(), " ");
    catalogue.OnLbnDblclkListParameter();
    catalogue.ShowName("tool");
    catalogue.OnLbnDblclkListParameter();
    EXPECT_EQ(log.Count("CVantrelDlg::OnLbnDblclkListParameter() Critical Error. ShotcutName[ ]"), 1u);
    EXPECT_EQ(log.Count("CVantrelDlg::OnLbnDblclkListParameter() Critical Error. ShotcutName[tool]"), 1u);
    EXPECT_TRUE(probes.Runs().empty());
}

std::string WithForwardSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Paths as users write or paste them: the program starts in its own folder whatever the form.
TEST_F(LaunchTest, EveryFormOfAPathStartsTheProgramInItsOwnFolder) {
    const std::string path = probes.Install("Two Words", "app");
    const std::string folder = probes.Folder("Two Words");
    const struct {
        const char* form;
        std::string path;
        std::string currentDirectory;
    } cases[] = {
        {"forward slashes", WithForwardSlashes(path), folder + "\\.."},
        {"in double quotes, as the shell copies a path", "\"" + path + "\"", folder + "\\.."},
        {"relative, with forward slashes", "Two Words/app.exe", folder + "\\.."},
        {"a bare name found in the current directory", "app.exe", folder},
        // As users write a folder that differs from one computer to the next.
        {"through an environment variable", "%VANTREL_TEST_TOOLS%\\app.exe", folder + "\\.."},
        {"through an environment variable, in double quotes", "\"%VANTREL_TEST_TOOLS%\\app.exe\"",
         folder + "\\.."},
    };
    SetEnvironmentVariableA("VANTREL_TEST_TOOLS", folder.c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const std::size_t before = probes.Runs().size();
        {
            const CurrentFolder in(c.currentDirectory);
            EXPECT_GT(OpenShortCut(catalogue.Record("App", {}, c.path, "-x")), 32);
        }
        const auto runs = probes.WaitForRuns(before + 1);
        ASSERT_EQ(runs.size(), before + 1);
        EXPECT_EQ(runs.back().program, path);
        EXPECT_EQ(runs.back().folder, folder);
        EXPECT_EQ(runs.back().arguments, "-x");
    }
}

// Wine's shell ends the whole process, without a word, when it is handed a path of about a
// thousand characters; no system opens a target by a path longer than its path buffers anyway.
// Those count characters: a double-byte character of the ANSI code page is one.
TEST_F(LaunchTest, APathTooLongForTheSystemIsNotHandedToTheShell) {
    const std::string refused = "OpenShortCut Path Too Long. Length [";
    // A letter outside ASCII: two bytes under 949, one under 1252.
    const std::string letter = GetACP() == 949 ? "\xB0\xA1" : "\xE9";
    const struct {
        std::size_t characters;
        std::string filler;
        bool tooLong;
    } cases[] = {
        {MAX_PATH - 1, "p", false}, {MAX_PATH, "p", true}, {1000, "p", true},
        {5000, "p", true},          {250, letter, false},  {MAX_PATH, letter, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.characters) + " characters of " + std::to_string(c.filler.size()) +
                     " bytes");
        std::string path = "C:\\";
        for (std::size_t i = 0; i < c.characters - 11; ++i) {
            path += c.filler;
        }
        path += "\\app.exe";
        const std::string name = std::to_string(c.characters) + c.filler;
        ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record(name, {}, path)));
        const gui::OwnErrorLog log;
        catalogue.ShowName(name);
        catalogue.OnLbnDblclkListParameter();
        EXPECT_LE(OpenShortCut(*catalogue.FindShortCut(name)), 32);
        // Every refusal of this path, whatever length it names; the length is in characters.
        const auto records = log.Records();
        std::vector<std::string> refusals;
        std::ranges::copy_if(records, std::back_inserter(refusals), [&](const std::string& text) {
            return text.starts_with(refused) && text.find("] " + path.substr(0, 40)) != std::string::npos;
        });
        ASSERT_EQ(refusals.size(), c.tooLong ? 2u : 0u);
        for (const std::string& text : refusals) {
            EXPECT_TRUE(text.starts_with(refused + std::to_string(c.characters) + "] ")) << text;
        }
    }
    EXPECT_TRUE(probes.Runs().empty());
}

TEST_F(LaunchTest, AFolderOpensWithTheShellAndItsParentAsWorkingDirectory) {
    const std::string folder = probes.Folder("Documents");
    fs::create_directories(folder);
    const ShortCutInfo record = catalogue.Record("Docs", {}, folder);
    EXPECT_GT(OpenShortCut(record), 32);
    // Wine opens the folder in a window of its own explorer; it is closed again here.
    HWND explorer = nullptr;
    EXPECT_TRUE(gui::WaitUntil([&] {
        explorer = nullptr;
        EnumWindows(
            [](HWND window, LPARAM found) {
                char title[MAX_PATH]{};
                GetWindowTextA(window, title, MAX_PATH);
                if (IsWindowVisible(window) && std::string(title).find("Documents") != std::string::npos) {
                    *reinterpret_cast<HWND*>(found) = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&explorer));
        return explorer != nullptr;
    }));
    if (explorer != nullptr) {
        PostMessageA(explorer, WM_CLOSE, 0, 0);
        // Gone before the test ends, or its closing would move the focus under another test.
        EXPECT_TRUE(gui::WaitUntil([&] { return !IsWindow(explorer); }));
    }
}

TEST_F(LaunchTest, OnePressLaunchesEveryEntryOnTheCombination) {
    const HotKeyValue combination{MOD_ALT | MOD_CONTROL | MOD_SHIFT, VK_F19};
    const std::string first = probes.Install("First", "first");
    const std::string second = probes.Install("Second Folder", "second");
    // Two entries on one combination come only from a hand-edited file; the second shares the
    // registration of the first.
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("B second", combination, second, "two")));
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("A first", combination, first, "one")));
    ASSERT_TRUE(
        catalogue.InsertShortCut(catalogue.Record("C other", {MOD_CONTROL | MOD_SHIFT, VK_F19}, first)));

    ASSERT_TRUE(gui::Activate(catalogue.Handle()));
    gui::PressCombination({VK_CONTROL, VK_MENU, VK_SHIFT}, VK_F19);
    auto runs = probes.WaitForRuns(2);
    ASSERT_EQ(runs.size(), 2u);
    std::sort(runs.begin(), runs.end(),
              [](const Launched& a, const Launched& b) { return a.program < b.program; });
    EXPECT_EQ(runs[0].program, first);
    EXPECT_EQ(runs[0].folder, probes.Folder("First"));
    EXPECT_EQ(runs[0].arguments, "one");
    EXPECT_EQ(runs[1].program, second);
    EXPECT_EQ(runs[1].folder, probes.Folder("Second Folder"));
    EXPECT_EQ(runs[1].arguments, "two");
}

// A hand-edited file may store bits beside the four modifiers; the system sends the press without
// them, and the entry launches all the same.
TEST_F(LaunchTest, AStoredHotKeyWithBitsBeyondTheModifiersLaunchesWhenPressed) {
    const std::string path = probes.Install("Extra", "extra");
    const gui::TempFolder folder;
    const CurrentFolder inFolder(folder.Path());
    std::ofstream(folder.Path() / "Vantrel.xml", std::ios::binary)
        << "<ShortCutList><ShortCut Name='Extra bits' Path='" << path
        << "' Parameter='pressed' HotKey='65543|130'/></ShortCutList>";
    ASSERT_TRUE(catalogue.LoadShortCutList());
    ASSERT_TRUE(gui::Activate(catalogue.Handle()));
    gui::PressCombination({VK_CONTROL, VK_MENU, VK_SHIFT}, VK_F19);
    const auto runs = probes.WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].program, path);
    EXPECT_EQ(runs[0].arguments, "pressed");
}

TEST_F(LaunchTest, AHotKeyMessageMatchesByBothModifiersAndKey) {
    const std::string path = probes.Install("Tools", "app");
    ASSERT_TRUE(
        catalogue.InsertShortCut(catalogue.Record("CtrlAltX", {MOD_CONTROL | MOD_ALT, 'X'}, path, "x")));
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("CtrlY", {MOD_CONTROL, 'Y'}, path, "y")));
    // The id the message carries is not looked at.
    catalogue.OnHotKey(0, MOD_CONTROL, 'X');
    catalogue.OnHotKey(0, MOD_CONTROL | MOD_ALT, 'Y');
    catalogue.OnHotKey(0, 0, 0);
    catalogue.OnHotKey(catalogue.FindShortCut("CtrlAltX")->HotKey.GetCtrlId(), MOD_CONTROL, 'Y');
    const auto runs = probes.WaitForRuns(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].arguments, "y");
}

} // namespace
