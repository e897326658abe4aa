// The catalogue file on disk, read and written for real in a folder of its own that is the
// process's current directory.
#include "CatalogueWindow.h"

#include "CurrentFolder.h"
#include "Driver.h"
#include "EveryCharacterOf949.h"
#include "OwnErrorLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Alt+Shift+Win with keys the other catalogue tests leave alone.
constexpr std::uint32_t kMods = MOD_ALT | MOD_SHIFT | MOD_WIN;

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// The folder is the current directory for the test; its Log folder takes the records written
// meanwhile, as the one beside a real catalogue would.
class InFolder {
public:
    explicit InFolder(const fs::path& folder) : m_moved(WithLogFolder(folder)) {}

private:
    static const fs::path& WithLogFolder(const fs::path& folder) {
        fs::create_directories(folder / "Log");
        return folder;
    }
    CurrentFolder m_moved;
};

// What a loaded entry holds.
struct Entry {
    std::string name;
    std::string path;
    std::string parameter;
    HotKeyValue hotKey;
    bool registered;

    bool operator==(const Entry&) const = default;
};

void PrintTo(const Entry& entry, std::ostream* out) {
    *out << "{" << entry.name << ", " << entry.path << ", " << entry.parameter << ", "
         << entry.hotKey.modifier << "|" << entry.hotKey.vk << (entry.registered ? ", registered}" : "}");
}

std::vector<Entry> Entries(const ShortCutCatalogue& loaded) {
    std::vector<Entry> entries;
    for (const auto& [key, record] : loaded.m_ShortCutMap) {
        entries.push_back({record.Name, record.Path, record.Parameter, record.HotKey.GetValue(),
                           record.HotKey.IsRegistered()});
    }
    return entries;
}

class CatalogueFileTest : public testing::Test {
protected:
    ~CatalogueFileTest() override { catalogue.UnregisterAllHotKeys(); }

    std::string File() const { return Read(folder.Path() / "Vantrel.xml"); }
    void WriteFile(const std::string& bytes) const { Write(folder.Path() / "Vantrel.xml", bytes); }
    std::string FullPath(const std::string& name) const { return (folder.Path() / name).string(); }

    gui::TempFolder folder;
    InFolder inFolder{folder.Path()};
    CatalogueWindow catalogue;
};

TEST_F(CatalogueFileTest, AnEmptyCatalogueIsTheDeclarationAndAnEmptyRoot) {
    ASSERT_TRUE(catalogue.SaveShortCutList());
    EXPECT_EQ(File(), std::string(kDeclaration) + "<ShortCutList/>\r\r\n");
    CatalogueWindow next;
    EXPECT_TRUE(next.LoadShortCutList());
    EXPECT_TRUE(next.m_ShortCutMap.empty());
    EXPECT_TRUE(next.ListItems().empty());
}

TEST_F(CatalogueFileTest, EntriesAreWrittenInKeyOrderWithTheFiveCharactersEscaped) {
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("notes", {3, 78}, "C:\\Tools\\notes.exe")));
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("A&B \"q\" <x> 'y'", {}, "C:\\a b\\x.exe", "-v")));
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Notes", {}, "C:\\N.exe", "")));
    catalogue.UnregisterAllHotKeys();
    catalogue.FindShortCut("notes")->HotKey.SetValue({3, 78});
    ASSERT_TRUE(catalogue.SaveShortCutList());
    EXPECT_EQ(
        File(),
        std::string(kDeclaration) +
            "<ShortCutList>\r\r\n"
            "<ShortCut Path=\"C:\\a b\\x.exe\" Name=\"A&amp;B &quot;q&quot; &lt;x&gt; &apos;y&apos;\" "
            "Parameter=\"-v\" HotKey=\"0|0\"/>\r\r\n"
            "<ShortCut Path=\"C:\\N.exe\" Name=\"Notes\" Parameter=\"\" HotKey=\"0|0\"/>\r\r\n"
            "<ShortCut Path=\"C:\\Tools\\notes.exe\" Name=\"notes\" Parameter=\"\" HotKey=\"3|78\"/>\r\r\n"
            "</ShortCutList>\r\r\n");
}

TEST_F(CatalogueFileTest, ASavedCatalogueReadsBackTheSame) {
    ASSERT_TRUE(
        catalogue.InsertShortCut(catalogue.Record("Keyed", {kMods, 'N'}, "C:\\k.exe", "--flag \"x\"")));
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Plain", {}, "C:\\Folder")));
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Zed & co", {}, "C:\\z.exe", "tab\there")));
    ASSERT_TRUE(catalogue.SaveShortCutList());
    catalogue.UnregisterAllHotKeys();

    CatalogueWindow next;
    ASSERT_TRUE(next.LoadShortCutList());
    EXPECT_EQ(Entries(next), (std::vector<Entry>{{"Keyed", "C:\\k.exe", "--flag \"x\"", {kMods, 'N'}, true},
                                                 {"Plain", "C:\\Folder", "", {}, false},
                                                 {"Zed & co", "C:\\z.exe", "tab\there", {}, false}}));
    EXPECT_EQ(next.ListItems(), (std::vector<std::string>{"Keyed", "Plain", "Zed & co"}));
    next.UnregisterAllHotKeys();
}

TEST_F(CatalogueFileTest, AHandEditedFileLoadsWhateverItsFormWithTheFirstOfANameWinning) {
    WriteFile("\xEF\xBB\xBF<!-- edited by hand -->\n<ShortCutList>\n"
              "  <ShortCut HotKey='13|79' Name='Dup' Parameter='' Path='C:\\first.exe'/>\n"
              "  <Other Name='Ignored'/>\n"
              "  <ShortCut Name=\"Dup\" Path=\"C:\\second.exe\" HotKey=\"13|80\"><Inner/></ShortCut>\n"
              "  <ShortCut Name=\"Caf&#233; &amp; b\xC3\xA4r\" Path=\"C:\\x.exe\"/>\n"
              "  <ShortCut Path=\"C:\\nameless.exe\" HotKey=\"garbage\"/>\n"
              "  <ShortCut name=\"lower-case attribute\"/>\n"
              "</ShortCutList>");
    ASSERT_TRUE(catalogue.LoadShortCutList());
    // Texts arrive in the ANSI code page; a missing Name is the empty name, and an
    // attribute spelt in another case is no attribute.
    // Under 949 the two Latin letters have no place and become their nearest (best-fit) letters.
    const std::string converted = GetACP() == 949 ? "Cafe & bar" : "Caf\xE9 & b\xE4r";
    EXPECT_EQ(Entries(catalogue), (std::vector<Entry>{{"", "C:\\nameless.exe", "", {}, false},
                                                      {converted, "C:\\x.exe", "", {}, false},
                                                      {"Dup", "C:\\first.exe", "", {kMods, 'O'}, true}}));
    // The dropped duplicate registered nothing.
    EXPECT_TRUE(RegisterHotKey(nullptr, 0xBFF2, kMods, 'P'));
    UnregisterHotKey(nullptr, 0xBFF2);
}

TEST_F(CatalogueFileTest, TextInTheAnsiCodePageIsStoredAsUtf8AndReadsBackTheSame) {
    const bool korean = GetACP() == 949;
    // "Hangul" in code page 949, or two Latin letters in 1252.
    const std::string name = korean ? "\xC7\xD1\xB1\xDB" : "Caf\xE9 \xC5";
    const std::string utf8 = korean ? "\xED\x95\x9C\xEA\xB8\x80" : "Caf\xC3\xA9 \xC3\x85";
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record(name, {}, "C:\\" + name + "\\x.exe", name)));
    ASSERT_TRUE(catalogue.SaveShortCutList());
    EXPECT_NE(File().find("Name=\"" + utf8 + "\""), std::string::npos);
    CatalogueWindow next;
    ASSERT_TRUE(next.LoadShortCutList());
    EXPECT_EQ(Entries(next), (std::vector<Entry>{{name, "C:\\" + name + "\\x.exe", name, {}, false}}));
}

// A list typed in an editor that saves the system's code page without naming it (Notepad's "ANSI")
// loads as written, with nothing to tell, and is stored as UTF-8 from the first save on.
TEST_F(CatalogueFileTest, AFileSavedInTheAnsiCodePageWithoutADeclarationLoadsAsWritten) {
    const bool korean = GetACP() == 949;
    // "Gana" and "Hangul" in code page 949, or two names with Latin letters in 1252.
    const std::string first = korean ? "\xB0\xA1\xB3\xAA" : "Caf\xE9";
    const std::string second = korean ? "\xC7\xD1\xB1\xDB"
                                      : "Cr\xE8me br\xFBl\xE9"
                                        "e";
    WriteFile("<ShortCutList>\r\n<ShortCut Path=\"C:\\" + first + "\\a.exe\" Name=\"" + first +
              "\" HotKey=\"13|79\"/>\r\n<ShortCut Path=\"C:\\b.exe\" Name=\"" + second + "\" Parameter=\"" +
              second + "\"/>\r\n</ShortCutList>\r\n");
    ASSERT_TRUE(catalogue.LoadShortCutList());
    std::vector<Entry> expected{{first, "C:\\" + first + "\\a.exe", "", {kMods, 'O'}, true},
                                {second, "C:\\b.exe", second, {}, false}};
    std::sort(expected.begin(), expected.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    EXPECT_EQ(Entries(catalogue), expected);
    EXPECT_EQ(catalogue.CfgKeepingNotice(), "");
    ASSERT_TRUE(catalogue.SaveShortCutList());
    catalogue.UnregisterAllHotKeys();
    CatalogueWindow next;
    ASSERT_TRUE(next.LoadShortCutList());
    EXPECT_EQ(Entries(next), expected);
    next.UnregisterAllHotKeys();
}

// Earlier versions declared euc-kr for the ANSI text of a Korean system, which holds the extended
// syllables of 949: 8C 63 (whose trail byte is the letter c) and B9 E6 are "ttom-bang".
TEST_F(CatalogueFileTest, AKoreanFileOfAnEarlierVersionKeepsItsExtendedSyllables) {
    if (GetACP() != 949) {
        GTEST_SKIP() << "code page 1252 holds no Korean text; what such a load keeps is another case";
    }
    WriteFile(
        "<?xml version=\"1.0\" encoding=\"euc-kr\"?>\r\n<ShortCutList>\r\r\n"
        "<ShortCut Path=\"C:\\gana.exe\" Name=\"\xB0\xA1\xB3\xAA\" Parameter=\"\" HotKey=\"0|0\"/>\r\r\n"
        "<ShortCut Path=\"C:\\ttom.exe\" Name=\"\x8C\x63\xB9\xE6\" Parameter=\"\x8C\x63\" "
        "HotKey=\"0|0\"/>\r\r\n"
        "</ShortCutList>\r\r\n");
    ASSERT_TRUE(catalogue.LoadShortCutList());
    const std::vector<Entry> expected{{"\x8C\x63\xB9\xE6", "C:\\ttom.exe", "\x8C\x63", {}, false},
                                      {"\xB0\xA1\xB3\xAA", "C:\\gana.exe", "", {}, false}};
    EXPECT_EQ(Entries(catalogue), expected);
    EXPECT_EQ(catalogue.ListItems(), (std::vector<std::string>{"\x8C\x63\xB9\xE6", "\xB0\xA1\xB3\xAA"}));
    std::wstring shown(16, L'\0');
    shown.resize(static_cast<std::size_t>(SendMessageW(GetDlgItem(catalogue.Handle(), 1010), LB_GETTEXT, 0,
                                                       reinterpret_cast<LPARAM>(shown.data()))));
    EXPECT_EQ(shown, L"\uB620\uBC29");

    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("New", {}, "C:\\n.exe")));
    ASSERT_TRUE(catalogue.SaveShortCutList());
    EXPECT_NE(File().find("Name=\"\xEB\x98\xA0\xEB\xB0\xA9\" Parameter=\"\xEB\x98\xA0\""), std::string::npos)
        << File();
    CatalogueWindow next;
    ASSERT_TRUE(next.LoadShortCutList());
    EXPECT_EQ(next.ListItems(), (std::vector<std::string>{"New", "\x8C\x63\xB9\xE6", "\xB0\xA1\xB3\xAA"}));
}

// Every character code page 949 reads survives the load, the list and the next save of a file of an
// earlier version.
TEST_F(CatalogueFileTest, EveryCharacterOf949SurvivesLoadListAndSave) {
    if (GetACP() != 949) {
        GTEST_SKIP() << "code page 1252 holds no Korean text; what such a load keeps is another case";
    }
    std::string file = "<?xml version=\"1.0\" encoding=\"euc-kr\"?>\r\n<ShortCutList>\r\r\n";
    std::vector<std::string> names = EveryCharacterOf949();
    for (const std::string& name : names) {
        file += "<ShortCut Path=\"C:\\x.exe\" Name=\"" + name + "\" Parameter=\"\" HotKey=\"0|0\"/>\r\r\n";
    }
    WriteFile(file + "</ShortCutList>\r\r\n");
    std::sort(names.begin(), names.end());
    ASSERT_TRUE(catalogue.LoadShortCutList());
    EXPECT_EQ(catalogue.ListItems(), names);
    ASSERT_TRUE(catalogue.SaveShortCutList());
    CatalogueWindow next;
    ASSERT_TRUE(next.LoadShortCutList());
    EXPECT_EQ(next.ListItems(), names);
}

// Line breaks and tabs in values reach the file as references: no save changes them, and other
// readers (which turn raw ones into blanks) read them too.
TEST_F(CatalogueFileTest, LineBreaksAndTabsInValuesSurviveEverySave) {
    WriteFile("<ShortCutList><ShortCut Path=\"C:\\x.exe\" Name=\"Line&#10;Break\" Parameter=\"tab&#9;here\" "
              "HotKey=\"0|0\"/></ShortCutList>");
    ASSERT_TRUE(catalogue.LoadShortCutList());
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("New", {}, "C:\\n.exe", "a\r\nb")));
    ASSERT_TRUE(catalogue.SaveShortCutList());
    const std::string first = File();
    EXPECT_NE(first.find("Name=\"Line&#10;Break\" Parameter=\"tab&#9;here\""), std::string::npos) << first;
    EXPECT_NE(first.find("Parameter=\"a&#13;&#10;b\""), std::string::npos) << first;
    for (int save = 2; save <= 3; ++save) {
        CatalogueWindow next;
        ASSERT_TRUE(next.LoadShortCutList());
        EXPECT_EQ(Entries(next), (std::vector<Entry>{{"Line\nBreak", "C:\\x.exe", "tab\there", {}, false},
                                                     {"New", "C:\\n.exe", "a\r\nb", {}, false}}));
        ASSERT_TRUE(next.SaveShortCutList());
        EXPECT_EQ(File(), first) << "save " << save;
    }
}

// A value that ends in a lead byte (a cut character) must not swallow the quote after it: the file
// stays loadable with every entry, and a save that had to replace the byte is not reported clean.
TEST_F(CatalogueFileTest, APathEndingInALeadByteKeepsTheFileLoadableAndTheSaveIsReported) {
    const bool korean = GetACP() == 949;
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("first", {}, "C:\\\xB0\xA1\x81")));
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("second", {}, "C:\\s.exe")));
    const gui::OwnErrorLog log;
    EXPECT_EQ(catalogue.SaveShortCutList(), !korean);
    EXPECT_EQ(log.Count("CVantrelDlg::SaveShortCutList Save Failed CFG. Vantrel.xml"), korean ? 1u : 0u);
    CatalogueWindow next;
    ASSERT_TRUE(next.LoadShortCutList()) << File();
    // Under 1252 the three bytes are characters of their own.
    const std::string path = korean ? "C:\\\xB0\xA1?" : "C:\\\xB0\xA1\x81";
    EXPECT_EQ(Entries(next),
              (std::vector<Entry>{{"first", path, "", {}, false}, {"second", "C:\\s.exe", "", {}, false}}));
}

// Earlier versions wrote a value's bytes as they were, so a value cut inside a double-byte character
// ends in a lead byte before its closing quote (or a path's piece before its backslash). Only that
// byte is lost, never the quote or backslash after it:
// every entry keeps its own fields, and the file is kept as it was before the first save.
TEST_F(CatalogueFileTest, AValueCutInsideACharacterLosesThatCharacterAlone) {
    // Converted from EUC-KR; read as it stands under 949 and converted under 1252.
    for (const char* encoding : {"euc-kr", "ks_c_5601-1987"}) {
        WriteFile("<?xml version=\"1.0\" encoding=\"" + std::string(encoding) +
                  "\"?>\r\n<ShortCutList>\r\r\n"
                  "<ShortCut Path=\"C:\\cut\xB0\\x.exe\" Name=\"Cut\xB0\" Parameter=\"-p\xB0\" "
                  "HotKey=\"13|79\"/>\r\r\n"
                  "<ShortCut Path=\"C:\\next.exe\" Name=\"Next\" Parameter=\"\" HotKey=\"0|0\"/>\r\r\n"
                  "</ShortCutList>\r\r\n");
        CatalogueWindow loaded;
        ASSERT_TRUE(loaded.LoadShortCutList()) << encoding;
        EXPECT_EQ(Entries(loaded), (std::vector<Entry>{{"Cut?", "C:\\cut?\\x.exe", "-p?", {kMods, 'O'}, true},
                                                       {"Next", "C:\\next.exe", "", {}, false}}))
            << encoding;
        EXPECT_NE(loaded.CfgKeepingNotice().find("could not be read as it stands"), std::string::npos)
            << encoding;
        loaded.UnregisterAllHotKeys();
    }
}

TEST_F(CatalogueFileTest, TheListMayBeAChildOfTheRoot) {
    WriteFile("<Settings><ShortCutList><ShortCut Name='Inner' Path='C:\\i.exe'/></ShortCutList></Settings>");
    ASSERT_TRUE(catalogue.LoadShortCutList());
    EXPECT_EQ(catalogue.ListItems(), (std::vector<std::string>{"Inner"}));
}

TEST_F(CatalogueFileTest, AStoredHotKeyHeldElsewhereIsKeptSavedAndRegisteredLater) {
    const HotKeyValue held{kMods, 'Q'};
    ASSERT_TRUE(RegisterHotKey(nullptr, 0xBFF3, held.modifier, held.vk));
    WriteFile("<ShortCutList><ShortCut Name='Busy' Path='C:\\b.exe' HotKey='13|81'/></ShortCutList>");
    ASSERT_TRUE(catalogue.LoadShortCutList());
    const ShortCutInfo& busy = *catalogue.FindShortCut("Busy");
    EXPECT_FALSE(busy.HotKey.IsRegistered());
    EXPECT_EQ(busy.HotKey.GetValue(), held);
    ASSERT_TRUE(catalogue.SaveShortCutList());
    EXPECT_NE(File().find("HotKey=\"13|81\""), std::string::npos);

    ASSERT_TRUE(UnregisterHotKey(nullptr, 0xBFF3));
    catalogue.EnableHotKeys(false);
    catalogue.EnableHotKeys(true);
    EXPECT_TRUE(busy.HotKey.IsRegistered());
}

// Values of a hand-edited file that the system registers but never sends as they stand: each is the
// combination keys can press, or none, and the save writes that.
TEST_F(CatalogueFileTest, AStoredHotKeyIsWhatKeysCanPress) {
    WriteFile("<ShortCutList>"
              "<ShortCut Name='Extra bits' Path='C:\\e.exe' HotKey='65549|84'/>"
              "<ShortCut Name='No such key' Path='C:\\n.exe' HotKey='13|65621'/>"
              "<ShortCut Name='Past the last key' Path='C:\\p.exe' HotKey='13|341'/>"
              "</ShortCutList>");
    ASSERT_TRUE(catalogue.LoadShortCutList());
    EXPECT_EQ(Entries(catalogue), (std::vector<Entry>{{"Extra bits", "C:\\e.exe", "", {kMods, 'T'}, true},
                                                      {"No such key", "C:\\n.exe", "", {}, false},
                                                      {"Past the last key", "C:\\p.exe", "", {}, false}}));
    // The catalogue asked the system for none of the codes no key has.
    for (const UINT code : {0x10055u, 0x155u}) {
        EXPECT_TRUE(RegisterHotKey(nullptr, 0xBFF4, kMods, code)) << code;
        UnregisterHotKey(nullptr, 0xBFF4);
    }
    ASSERT_TRUE(catalogue.SaveShortCutList());
    const std::string saved = File();
    EXPECT_NE(saved.find("Name=\"Extra bits\" Parameter=\"\" HotKey=\"13|84\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("Name=\"No such key\" Parameter=\"\" HotKey=\"0|0\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("Name=\"Past the last key\" Parameter=\"\" HotKey=\"0|0\""), std::string::npos)
        << saved;
}

TEST_F(CatalogueFileTest, NoFileLoadsNothingAndIsLogged) {
    const gui::OwnErrorLog log;
    EXPECT_FALSE(catalogue.LoadShortCutList());
    EXPECT_TRUE(catalogue.m_ShortCutMap.empty());
    EXPECT_EQ(log.Count("CVantrelDlg::LoadShortCutList Load Failed CFG. Vantrel.xml"), 1u);
    // The first save simply creates the file: there was nothing to keep.
    ASSERT_TRUE(catalogue.SaveShortCutList());
    EXPECT_FALSE(fs::exists(folder.Path() / "Vantrel.xml.bad"));
}

struct Unreadable {
    const char* name;
    const char* bytes;
    bool logged;
};

void PrintTo(const Unreadable& file, std::ostream* out) {
    *out << file.name;
}

class AnUnreadableFile : public CatalogueFileTest, public testing::WithParamInterface<Unreadable> {};

TEST_P(AnUnreadableFile, IsKeptAsideBeforeTheNextSaveReplacesIt) {
    const std::string original = GetParam().bytes;
    WriteFile(original);
    const gui::OwnErrorLog log;
    EXPECT_FALSE(catalogue.LoadShortCutList());
    EXPECT_TRUE(catalogue.m_ShortCutMap.empty());
    EXPECT_EQ(log.Count("CVantrelDlg::LoadShortCutList Load Failed CFG. Vantrel.xml"),
              GetParam().logged ? 1u : 0u);
    // A file of the same name kept from an earlier time stays as it is.
    Write(folder.Path() / "Vantrel.xml.bad", "older");

    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("New", {}, "C:\\n.exe")));
    ASSERT_TRUE(catalogue.SaveShortCutList());
    EXPECT_EQ(Read(folder.Path() / "Vantrel.xml.bad"), "older");
    EXPECT_EQ(Read(folder.Path() / "Vantrel.xml.bad.2"), original);
    EXPECT_EQ(
        log.Count("CVantrelDlg::SaveShortCutList Unreadable CFG kept as " + FullPath("Vantrel.xml.bad.2")),
        1u);
    EXPECT_NE(File().find("Name=\"New\""), std::string::npos);
    // Only the first save after the load moves anything.
    ASSERT_TRUE(catalogue.SaveShortCutList());
    EXPECT_FALSE(fs::exists(folder.Path() / "Vantrel.xml.bad.3"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, AnUnreadableFile,
    testing::Values(
        Unreadable{"TwoRoots",
                   "<ShortCutList><ShortCut Name='A'/></ShortCutList><ShortCutList></ShortCutList>", true},
        Unreadable{"Unclosed", "<ShortCutList><ShortCut Name='A'/>", true},
        Unreadable{"NoElement", "just text", true}, Unreadable{"Empty", "", true},
        // Readable, but no catalogue: nothing is logged at load, and it is kept all the same.
        Unreadable{"ForeignRoot", "<Settings><Other/></Settings>", false}),
    [](const testing::TestParamInfo<Unreadable>& test) { return std::string(test.param.name); });

struct AlteredFile {
    const char* name;
    std::string bytes;
    // Whether the load cannot keep the text, under code page 1252 and under 949.
    bool alteredUnder1252;
    bool alteredUnder949;
};

void PrintTo(const AlteredFile& file, std::ostream* out) {
    *out << file.name;
}

class AFileTheLoadAlters : public CatalogueFileTest, public testing::WithParamInterface<AlteredFile> {};

// Whatever the load could not keep as it stands, the file itself survives the first save whole.
TEST_P(AFileTheLoadAlters, IsKeptAsItWasBeforeTheFirstSaveAndTheUserIsToldWhere) {
    const AlteredFile& file = GetParam();
    const bool altered = GetACP() == 949 ? file.alteredUnder949 : file.alteredUnder1252;
    WriteFile(file.bytes);
    // A file of the same name kept from an earlier time stays as it is.
    Write(folder.Path() / "Vantrel.xml.orig", "older");
    const gui::OwnErrorLog log;
    ASSERT_TRUE(catalogue.LoadShortCutList());
    const std::string notice = catalogue.CfgKeepingNotice();
    if (altered) {
        EXPECT_NE(notice.find(FullPath("Vantrel.xml") + " could not be read as it stands"), std::string::npos)
            << notice;
        EXPECT_NE(notice.find("kept unchanged as " + FullPath("Vantrel.xml.orig.2")), std::string::npos)
            << notice;
    } else {
        EXPECT_EQ(notice, "");
    }

    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("New", {}, "C:\\n.exe")));
    ASSERT_TRUE(catalogue.SaveShortCutList());
    EXPECT_NE(File().find("Name=\"New\""), std::string::npos);
    EXPECT_EQ(Read(folder.Path() / "Vantrel.xml.orig"), "older");
    if (altered) {
        EXPECT_EQ(Read(folder.Path() / "Vantrel.xml.orig.2"), file.bytes);
        EXPECT_EQ(
            log.Count("CVantrelDlg::SaveShortCutList Altered CFG kept as " + FullPath("Vantrel.xml.orig.2")),
            1u);
    } else {
        EXPECT_FALSE(fs::exists(folder.Path() / "Vantrel.xml.orig.2"));
    }
    // Only the first save after the load moves anything.
    ASSERT_TRUE(catalogue.SaveShortCutList());
    EXPECT_FALSE(fs::exists(folder.Path() / "Vantrel.xml.orig.3"));
}

std::string EucKrFile(const std::string& shortCuts) {
    return "<?xml version=\"1.0\" encoding=\"euc-kr\"?>\r\n<ShortCutList>\r\n" + shortCuts +
           "</ShortCutList>\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Files, AFileTheLoadAlters,
    testing::Values(
        // 가나 and 한글: under 1252 both become "??", and the second is dropped as the same name.
        AlteredFile{"KoreanNamesOutsideTheCodePage",
                    EucKrFile("<ShortCut Path=\"C:\\apps\\gana.exe\" Name=\"\xB0\xA1\xB3\xAA\"/>\r\n"
                              "<ShortCut Path=\"C:\\apps\\hangul.exe\" Name=\"\xC7\xD1\xB1\xDB\"/>\r\n"),
                    true, false},
        // One Korean name alone: replaced characters, no entry dropped.
        AlteredFile{"OneKoreanName", EucKrFile("<ShortCut Path=\"C:\\k.exe\" Name=\"\xC7\xD1\"/>\r\n"), true,
                    false},
        // The zero byte is removed: C:\ab.exe would be another program.
        AlteredFile{"ZeroByteInAPath",
                    std::string(kDeclaration) + "<ShortCutList><ShortCut Path=\"C:\\a" +
                        std::string(1, '\0') + "b.exe\" Name=\"Zero\"/></ShortCutList>",
                    true, true},
        AlteredFile{"InvalidUtf8",
                    std::string(kDeclaration) +
                        "<ShortCutList><ShortCut Path=\"C:\\x.exe\" Name=\"bad \xFF byte\"/></ShortCutList>",
                    true, true},
        // Two entries of one name in the file itself: the second would be lost.
        AlteredFile{"TwoEntriesOfOneName",
                    std::string(kDeclaration) +
                        "<ShortCutList><ShortCut Path=\"C:\\1.exe\" Name=\"Twice\"/>"
                        "<ShortCut Path=\"C:\\2.exe\" Name=\"Twice\"/></ShortCutList>",
                    true, true},
        // 949 lacks é: the system writes e for it without a word (best fit), the list shows "Cafe" and
        // the file's "Café" would be gone with the first save.
        AlteredFile{"ACharacterWrittenAsASimilarOne",
                    std::string(kDeclaration) +
                        "<ShortCutList><ShortCut Path=\"C:\\cafe.exe\" Name=\"Caf\xC3\xA9\"/></ShortCutList>",
                    false, true},
        AlteredFile{"AReferenceReadAsASimilarCharacter",
                    std::string(kDeclaration) +
                        "<ShortCutList><ShortCut Path=\"C:\\cafe.exe\" Name=\"Caf&#233;\"/></ShortCutList>",
                    false, true},
        AlteredFile{"KeptAsItStands", EucKrFile("<ShortCut Path=\"C:\\p.exe\" Name=\"Plain\"/>\r\n"), false,
                    false}),
    [](const testing::TestParamInfo<AlteredFile>& test) { return std::string(test.param.name); });

// Another program holds the file open without sharing it, as one that reads or copies it may.
class HeldFile {
public:
    explicit HeldFile(const fs::path& file)
        : handle_(CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr)) {
        EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << GetLastError();
    }
    ~HeldFile() { CloseHandle(handle_); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

private:
    HANDLE handle_;
};

class AFileHeldAtTheStart : public CatalogueFileTest {
protected:
    const std::string original = std::string(kDeclaration) +
                                 "<ShortCutList>\r\r\n<ShortCut Path=\"C:\\k.exe\" Name=\"Kept\" "
                                 "Parameter=\"-k\" HotKey=\"13|82\"/>\r\r\n"
                                 "<ShortCut Path=\"C:\\o.exe\" Name=\"Other\" Parameter=\"\" "
                                 "HotKey=\"0|0\"/>\r\r\n</ShortCutList>\r\r\n";
};

// Nothing is known to be wrong with a file another program held at the start: it stays where it is,
// and the first save once it is free keeps its list together with the entries made meanwhile.
TEST_F(AFileHeldAtTheStart, IsReadAtTheFirstSaveAndKeepsItsListWithTheNewEntries) {
    WriteFile(original);
    const gui::OwnErrorLog log;
    {
        const HeldFile held(folder.Path() / "Vantrel.xml");
        EXPECT_FALSE(catalogue.LoadShortCutList());
        EXPECT_TRUE(catalogue.m_ShortCutMap.empty());
        EXPECT_NE(catalogue.CfgKeepingNotice().find(FullPath("Vantrel.xml") +
                                                    " could not be read because another program is using it"),
                  std::string::npos)
            << catalogue.CfgKeepingNotice();
        ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("New", {kMods, 'S'}, "C:\\n.exe")));
        // Still held: replacing what cannot be read could lose the whole list.
        EXPECT_FALSE(catalogue.SaveShortCutList());
        EXPECT_EQ(
            log.Count("CVantrelDlg::SaveShortCutList Held CFG not read yet. " + FullPath("Vantrel.xml")), 1u);
    }
    EXPECT_EQ(File(), original);

    ASSERT_TRUE(catalogue.SaveShortCutList());
    const std::vector<Entry> all{{"Kept", "C:\\k.exe", "-k", {kMods, 'R'}, true},
                                 {"New", "C:\\n.exe", "", {kMods, 'S'}, true},
                                 {"Other", "C:\\o.exe", "", {}, false}};
    EXPECT_EQ(Entries(catalogue), all);
    EXPECT_EQ(catalogue.ListItems(), (std::vector<std::string>{"Kept", "New", "Other"}));
    catalogue.UnregisterAllHotKeys();
    CatalogueWindow next;
    ASSERT_TRUE(next.LoadShortCutList());
    EXPECT_EQ(Entries(next), all);
    next.UnregisterAllHotKeys();
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 2)
        << "only the file and the Log folder";
}

// A name the file holds and an entry made meanwhile has is the new entry's; the file's entry is not
// lost, since the file is kept as it was.
TEST_F(AFileHeldAtTheStart, ANameTakenMeanwhileKeepsTheNewEntryAndTheFileAsItWas) {
    WriteFile(original);
    {
        const HeldFile held(folder.Path() / "Vantrel.xml");
        EXPECT_FALSE(catalogue.LoadShortCutList());
    }
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Kept", {}, "C:\\new.exe")));
    ASSERT_TRUE(catalogue.SaveShortCutList());
    EXPECT_EQ(Entries(catalogue), (std::vector<Entry>{{"Kept", "C:\\new.exe", "", {}, false},
                                                      {"Other", "C:\\o.exe", "", {}, false}}));
    EXPECT_EQ(Read(folder.Path() / "Vantrel.xml.orig"), original);
    EXPECT_FALSE(fs::exists(folder.Path() / "Vantrel.xml.bad"));
}

// A file the catalogue did not read or write itself is kept as it was before a save replaces it,
// and only that save keeps anything.
TEST_F(CatalogueFileTest, AFileWrittenByAnotherSinceTheLoadIsKeptAsItWasBeforeTheSave) {
    const std::string ours =
        std::string(kDeclaration) + "<ShortCutList><ShortCut Name='Ours'/></ShortCutList>";
    const std::string theirs =
        std::string(kDeclaration) + "<ShortCutList><ShortCut Name='Hand'/></ShortCutList>\r\n<!-- more -->";
    const struct {
        const char* name;
        bool fileAtLoad;
        // Written over by another program with a text of the same size: only its time tells.
        std::string written;
        bool inAnotherFolder;
    } cases[] = {
        {"rewritten", true, theirs, false},
        {"rewritten with the same size", true, std::string(ours).replace(ours.find("Ours"), 4, "Hand"),
         false},
        {"made after a start without a file", false, theirs, false},
        {"found in the folder moved to", true, theirs, true},
    };
    for (const auto& c : cases) {
        const gui::TempFolder own;
        const InFolder inOwn(own.Path());
        if (c.fileAtLoad) {
            Write(own.Path() / "Vantrel.xml", ours);
        }
        CatalogueWindow loaded;
        EXPECT_EQ(loaded.LoadShortCutList(), c.fileAtLoad) << c.name;
        const fs::path there = c.inAnotherFolder ? own.Path() / "moved" : own.Path();
        // Time stamps are the file system's: a write at once may carry the same one.
        Sleep(20);
        fs::create_directories(there);
        Write(there / "Vantrel.xml", c.written);
        const InFolder inThere(there);
        const gui::OwnErrorLog log;
        ASSERT_TRUE(loaded.InsertShortCut(loaded.Record("New", {}, "C:\\n.exe")));
        ASSERT_TRUE(loaded.SaveShortCutList()) << c.name;
        EXPECT_EQ(Read(there / "Vantrel.xml.orig"), c.written) << c.name;
        EXPECT_EQ(log.Count("CVantrelDlg::SaveShortCutList Changed CFG kept as " +
                            (there / "Vantrel.xml.orig").string()),
                  1u)
            << c.name;
        EXPECT_NE(Read(there / "Vantrel.xml").find("Name=\"New\""), std::string::npos) << c.name;
        ASSERT_TRUE(loaded.InsertShortCut(loaded.Record("Newer", {}, "C:\\n.exe")));
        ASSERT_TRUE(loaded.SaveShortCutList()) << c.name;
        EXPECT_FALSE(fs::exists(there / "Vantrel.xml.orig.2")) << c.name;
        if (c.inAnotherFolder) {
            EXPECT_EQ(Read(own.Path() / "Vantrel.xml"), ours) << c.name;
        }
    }
}

TEST_F(CatalogueFileTest, AnUnreadableFileIsToldWithWhereItWillBeKept) {
    WriteFile("<ShortCutList><ShortCut Name='A'/>");
    EXPECT_FALSE(catalogue.LoadShortCutList());
    EXPECT_EQ(catalogue.CfgKeepingNotice(),
              "The shortcut list " + FullPath("Vantrel.xml") +
                  " could not be read, so Vantrel starts with an empty list. The file will be kept as " +
                  FullPath("Vantrel.xml.bad") + " before the list is first saved.");
    ASSERT_TRUE(catalogue.SaveShortCutList());
    EXPECT_EQ(Read(folder.Path() / "Vantrel.xml.bad"), "<ShortCutList><ShortCut Name='A'/>");
}

// The folder's name holds characters that no ANSI code page has (Thai), which the system's 8-bit
// calls give as '?': the file the load altered is kept aside all the same, and the saves go through.
TEST_F(CatalogueFileTest, AFileInAFolderTheCodePageCannotNameIsKeptAsideAndSaved) {
    const fs::path thai = folder.Path() / L"\u0E01\u0E02";
    const InFolder moved(thai);
    // Both names become "?": the second entry is lost to the load, and the file must be kept.
    const std::string original = std::string(kDeclaration) +
                                 "<ShortCutList><ShortCut Path=\"C:\\1.exe\" Name=\"\xE0\xB8\x81\"/>"
                                 "<ShortCut Path=\"C:\\2.exe\" Name=\"\xE0\xB8\x82\"/></ShortCutList>";
    Write(thai / "Vantrel.xml", original);
    ASSERT_TRUE(catalogue.LoadShortCutList());
    EXPECT_NE(catalogue.CfgKeepingNotice().find("could not be read as it stands"), std::string::npos);
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("New", {}, "C:\\n.exe")));
    EXPECT_TRUE(catalogue.SaveShortCutList());
    EXPECT_EQ(Read(thai / "Vantrel.xml.orig"), original);
    EXPECT_NE(Read(thai / "Vantrel.xml").find("Name=\"New\""), std::string::npos);
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Newer", {}, "C:\\n.exe")));
    EXPECT_TRUE(catalogue.SaveShortCutList());
    EXPECT_NE(Read(thai / "Vantrel.xml").find("Name=\"Newer\""), std::string::npos);
}

TEST_F(CatalogueFileTest, ASaveGoesToTheCurrentDirectoryOfThatMoment) {
    ASSERT_TRUE(catalogue.SaveShortCutList());
    const fs::path elsewhere = folder.Path() / "elsewhere";
    {
        const InFolder moved(elsewhere);
        ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Moved", {}, "C:\\m.exe")));
        ASSERT_TRUE(catalogue.SaveShortCutList());
    }
    EXPECT_NE(Read(elsewhere / "Vantrel.xml").find("Name=\"Moved\""), std::string::npos);
    EXPECT_EQ(File().find("Moved"), std::string::npos);
}

TEST_F(CatalogueFileTest, AFailedSaveIsLoggedReportedAndLeavesTheFileAsItWas) {
    ASSERT_TRUE(catalogue.SaveShortCutList());
    const std::string before = File();
    ASSERT_TRUE(SetFileAttributesA("Vantrel.xml", FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(catalogue.InsertShortCut(catalogue.Record("Lost", {}, "C:\\l.exe")));
    const gui::OwnErrorLog log;
    EXPECT_FALSE(catalogue.SaveShortCutList());
    EXPECT_EQ(log.Count("CVantrelDlg::SaveShortCutList Save Failed CFG. Vantrel.xml"), 1u);
    EXPECT_EQ(File(), before);
    SetFileAttributesA("Vantrel.xml", FILE_ATTRIBUTE_NORMAL);
}

} // namespace
