// The file-system helpers against real folders and files, in a fresh folder per test that is also
// this process's current directory (and so the home of its log).

#include "orvo/Directory.h"
#include "Driver.h"
#include "LogFiles.h"
#include "orvo/FileUtil.h"
#include "orvo/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace Directory = Orvo::Directory;
namespace FileUtil = Orvo::FileUtil;

class InOwnFolder : public testing::Test {
protected:
    void SetUp() override {
        previous = fs::current_path();
        fs::create_directory(home.Path() / "Log");
        fs::create_directory(home.Path() / "sub");
        std::ofstream(home.Path() / "file.txt") << "x";
        fs::current_path(home.Path());
    }
    void TearDown() override { fs::current_path(previous); }

    std::string Home() const { return home.Path().string(); }

    std::vector<std::string> ErrorTexts() const {
        std::vector<std::string> texts;
        for (const std::string& line : logtest::ReadLines(home.Path() / "Log", "error")) {
            texts.push_back(logtest::TextOf(line));
        }
        return texts;
    }

    gui::TempFolder home;
    fs::path previous;
};

using DirectoryTest = InOwnFolder;
using FileUtilTest = InOwnFolder;

TEST_F(DirectoryTest, TellsDirectoriesFromFiles) {
    const struct {
        std::string name;
        bool directory;
        bool file;
    } cases[] = {
        {"sub", true, false},  {"file.txt", false, true},      {"missing", false, false},
        {Home(), true, false}, {"sub\\missing", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Directory::IsDirectory(c.name), c.directory) << c.name;
        EXPECT_EQ(FileUtil::IsFile(c.name), c.file) << c.name;
    }
}

TEST_F(DirectoryTest, KnowsTheProgramsOwnLocation) {
    const std::string path = Directory::GetModulePath();
    EXPECT_TRUE(path.ends_with("\\fs_directory_test.exe")) << path;
    EXPECT_TRUE(fs::is_regular_file(path)) << path;
    EXPECT_EQ(FileUtil::GetModuleName(), "fs_directory_test.exe");
    EXPECT_EQ(FileUtil::GetModuleTitle(), "fs_directory_test");
    EXPECT_EQ(Directory::GetModuleDir() + FileUtil::GetModuleName(), path);
}

TEST_F(DirectoryTest, CurrentDirectoryHasNoTrailingBackslashExceptAtARoot) {
    EXPECT_EQ(Directory::GetCurrentDir(), Home());
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
    EXPECT_EQ(Directory::GetCurrentDir(), "C:\\");
}

TEST_F(DirectoryTest, CanonicalisesASettingThatStartsWithADotAgainstTheCurrentDirectory) {
    const struct {
        std::string setting;
        std::string expected;
    } cases[] = {
        {".\\Log\\", Home() + "\\Log\\"},
        {".\\a\\..\\b\\", Home() + "\\b\\"},
        {"..\\up\\", home.Path().parent_path().string() + "\\up\\"},
        {"D:\\Logs\\", "D:\\Logs\\"},
        {"Log\\", "Log\\"},
        {"x.\\y\\", "x.\\y\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Directory::PathCanonicalizeA(c.setting), c.expected) << c.setting;
    }
    EXPECT_EQ(Directory::PathCanonicalizeA(), Home() + "\\Log\\");
    EXPECT_EQ(Directory::GetCurrentDir(), Home());
}

TEST_F(DirectoryTest, ACurrentDirectoryTooLongToJoinGivesTheEmptyTextAndAnErrorRecord) {
    fs::path deep = home.Path();
    while (deep.string().size() < 200) {
        deep /= std::string(40, 'd');
    }
    deep /= std::string(256 - deep.string().size() - 1, 'e');
    fs::create_directories(deep / "Log");
    // The log exists before, so that the record does not build it from the deep folder; its line
    // may then be written while either folder is current.
    Orvo::LogInfo start;
    start.Print("%s", "start");
    ASSERT_TRUE(SetCurrentDirectoryA(deep.string().c_str()));
    ASSERT_EQ(Directory::GetCurrentDir().size(), 256u);
    const std::string result = Directory::PathCanonicalizeA();
    ASSERT_TRUE(SetCurrentDirectoryA(Home().c_str()));
    EXPECT_EQ(result, "");
    const auto written = [&] {
        auto lines = logtest::ReadLines(deep / "Log", "error");
        auto more = logtest::ReadLines(home.Path() / "Log", "error");
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    };
    ASSERT_TRUE(gui::WaitUntil([&] { return !written().empty(); }));
    EXPECT_EQ(written().size(), 1u);
    EXPECT_EQ(logtest::TextOf(written().front()), "Orvo::Directory::PathCanonicalizeA 108 [206]");
}

TEST_F(DirectoryTest, CreatesMissingLevelsAndAlwaysRestoresTheCurrentDirectory) {
    const std::vector<std::string> top = Directory::Split(Home(), "\\");
    auto under = [&](std::initializer_list<std::string> more) {
        std::vector<std::string> components = top;
        components.insert(components.end(), more);
        return components;
    };
    const struct {
        const char* name;
        std::vector<std::string> components;
        bool result;
        const char* createdHere; // a folder that must exist afterwards
    } cases[] = {
        {"a drive alone", {top.front()}, true, nullptr},
        {"levels that exist", under({"sub"}), true, "sub"},
        {"new levels", under({"a", "b", "c"}), true, "a\\b\\c"},
        {"a level that is a file", under({"file.txt", "x"}), false, nullptr},
        {"a start that cannot be entered", {"missing", "x"}, false, nullptr},
        {"no components", {}, false, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Directory::_CreateDirectory("\\", c.components), c.result) << c.name;
        EXPECT_EQ(Directory::GetCurrentDir(), Home()) << c.name;
        if (c.createdHere != nullptr) {
            EXPECT_TRUE(fs::is_directory(home.Path() / c.createdHere)) << c.name;
        }
    }
    EXPECT_TRUE(FileUtil::IsFile("file.txt"));
    EXPECT_FALSE(fs::exists(home.Path() / "x"));
    ASSERT_TRUE(logtest::WaitForLine(home.Path() / "Log", "error", "No directory to create."));
    EXPECT_EQ(ErrorTexts(),
              (std::vector<std::string>{
                  "Orvo::Directory::_CreateDirectory ::CreateDirectory() failed. " + Home() +
                      "\\file.txt\\, file.txt",
                  "Orvo::Directory::_CreateDirectory ::SetCurrentDirectory() failed. missing\\, x",
                  "Orvo::Directory::_CreateDirectory No directory to create.",
              }));
}

// A folder whose name holds characters that no ANSI code page has (Thai): its 8-bit path, with '?'
// in their place, cannot be entered again. A walk that fails there must leave the process in that
// folder all the same, where the catalogue file is read and written.
TEST_F(DirectoryTest, AWalkThatFailsInAFolderTheCodePageCannotNameLeavesTheProcessThere) {
    const fs::path thai = home.Path() / L"\u0E01\u0E02";
    fs::create_directory(thai);
    // The walk reaches the folder by its short names; a file in the way of its last level fails it.
    std::ofstream(thai / "Log") << "a file";
    fs::current_path(thai);
    EXPECT_FALSE(Directory::CreateDirectoryTree("\\"));
    EXPECT_EQ(fs::current_path(), thai);
}

// The same folder by its short names: the log directory is made there.
TEST_F(DirectoryTest, MakesTheLogFolderInAFolderTheCodePageCannotName) {
    const fs::path thai = home.Path() / L"\u0E01\u0E02";
    fs::create_directory(thai);
    fs::current_path(thai);
    EXPECT_TRUE(Directory::CreateDirectoryTree("\\"));
    EXPECT_TRUE(fs::is_directory(thai / "Log"));
    EXPECT_EQ(fs::current_path(), thai);
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(DirectoryTest, CreatesTheWholeTreeOfASetting) {
    const struct {
        std::string setting;
        fs::path created;
    } cases[] = {
        {".\\Log\\", home.Path() / "Log"},
        {".\\new\\deeper\\", home.Path() / "new" / "deeper"},
        {Home() + "\\absolute\\x\\", home.Path() / "absolute" / "x"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Directory::CreateDirectoryTree("\\", c.setting)) << c.setting;
        EXPECT_TRUE(fs::is_directory(c.created)) << c.setting;
        EXPECT_EQ(Directory::GetCurrentDir(), Home()) << c.setting;
    }
    EXPECT_TRUE(Directory::CreateDirectoryTree("\\"));
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(FileUtilTest, OpensForAppendingInTextMode) {
    for (const char* text : {"one\n", "two\n"}) {
        FILE* file = FileUtil::Open("appended.txt");
        ASSERT_NE(file, nullptr);
        std::fputs(text, file);
        std::fclose(file);
    }
    std::ifstream stream(home.Path() / "appended.txt", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, "one\r\ntwo\r\n");
}

TEST_F(FileUtilTest, AFileThatCannotBeOpenedGivesNullAndAnInfoRecord) {
    EXPECT_EQ(FileUtil::Open("missing\\file.txt"), nullptr);
    EXPECT_EQ(FileUtil::Open("sub"), nullptr);
    // The log's own thread writes the records as it drains its queue: the second may still be on
    // its way when the first is there.
    ASSERT_TRUE(logtest::WaitForLines(home.Path() / "Log", "info", "[fp == NULL].", 2));
    std::vector<std::string> texts;
    for (const std::string& line : logtest::ReadLines(home.Path() / "Log", "info")) {
        texts.push_back(logtest::TextOf(line));
    }
    EXPECT_EQ(texts, std::vector<std::string>(2, "Orvo::FileUtil::Open [fp == NULL]."));
}

} // namespace
