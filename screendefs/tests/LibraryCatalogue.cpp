// The component-library catalogue: library files read into libraries,
// entries and categories, the cache and when it is rebuilt, saving an entry,
// and the lookups over it.
#include "harness/debugchannels.h"
#include "harness/messageboxes.h"
#include "install.h"
#include "library.h"
#include "panorix/panorix.h"
#include "samples.h"
#include "vocabulary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace panorix;
using namespace panorix::testing;

namespace {

// Commands of the fixture vocabulary: SITE 1, SPACE 2, DAY 3 (its keyword
// TYPE, index 5, takes the symbols of type 101: PROFILE and RESET; the
// screens' symbols table names PROFILE only).
constexpr int16_t Site = 1, Space = 2, Day = 3;

std::string Pad(std::string text, size_t width)
{
    text.resize(width, ' ');
    return text;
}

std::string Header(const std::string& uName, const std::string& command, const std::string& category = "")
{
    return "$LIBRARY-ENTRY " + Pad(uName, 32) + Pad(command, 16) + category + "\n";
}

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteLibraryCatalogue();
        LoadFixtureVocabulary(install);
        install.Set("files", "vynlibbinfile", "LIB.BIN");
        // Command/keyword list 46 names DAY's TYPE: its symbols are categories.
        auto* list = new CPXVYNComKeyList;
        list->m_nListType = 46;
        auto* day = new CPXVYNComKeyCommand;
        day->m_nCommand = Day;
        day->m_keywords.Add(5);
        list->m_commands.Add(day);
        Tables().root->m_comKeyLists.Add(list);
        auto* profile = new CPXSymbol;
        profile->m_strName = "Profile day";
        profile->m_nValue = GETVYNSYMBOLINDEX(101, "PROFILE");
        Tables().symbols->AddSymbol(profile, 101);
    }
    void TearDown() override { DeleteLibraryCatalogue(); }

    void Library(int key, const std::string& file, const std::string& content)
    {
        install.Write(file, content);
        install.Set("libraries", "Lib" + std::to_string(key), file);
    }
    std::string Describe()
    {
        std::string out;
        for (int16_t l = 0; l < PXGETNUMBEROFLIBRARIES(); ++l) {
            const CVYNLibrary* library = PXGETLIBRARY(l, 0);
            out += std::string(library->m_strFileName) + " '" + std::string(library->m_strName) + "'" +
                   (library->m_bEnglish ? " EN" : " SI") + ":";
            for (int e = 0; e < library->m_entries.GetSize(); ++e) {
                const CVYNLibEntry* entry = library->m_entries.GetAt(e);
                out += " " + std::string(entry->m_strUName) + "/" + std::to_string(entry->m_nCommand) + "/" +
                       std::to_string(entry->m_nCategory) + "@" + std::to_string(entry->m_lLine);
            }
            out += "\n";
        }
        return out;
    }
    std::string Categories(int16_t command)
    {
        std::string out;
        const CVYNComLibCatArray* set = PXGETLIBCATEGORYARRAY(command);
        for (int i = 0; set && i < set->GetSize(); ++i)
            out += std::string(set->GetAt(i)->m_strName) + (set->GetAt(i)->m_bSymbol ? "*" : "") + "|";
        return out;
    }

    ScratchInstall install;
    harness::MessageBoxRecorder boxes;
};

const std::string Defaults = "$LIBRARY-NAME Default library \t\n"
                             "$UNITS METRIC\n" +
                             Header("Office floor", "SPACE", "Offices") + "$Typical office\n$second line\n" +
                             "$third description, skipped\nSPACE AREA = 12\n" + Header("Plain", "SPACE") +
                             Header("Next header", "SPACE", "offices") + "$after a header\n" +
                             Header("Weekday", "DAY", "PROFILE") + "$\n" +
                             Header("Holiday", "DAY", "PROFILE") + Header("Odd", "DAY", "(uncategorized)");

} // namespace

TEST_F(Catalogue, EntriesCategoriesAndLookups)
{
    EXPECT_EQ(PXGETNUMBEROFLIBRARIES(), 0) << "no catalogue yet";
    EXPECT_EQ(PXGETLIBRARY(0, 0), nullptr);
    EXPECT_EQ(PXGETNUMLIBCATEGORIES(Space), 0);
    Library(1, "DEFAULT.LIB", Defaults);
    Library(2, "USER.LIB", "$LIBRARY-NAME Mine\n$UNITS ENGLISH\n" + Header("Site A", "SITE"));
    ASSERT_TRUE(INITLIBRARYDATA(0, 1));
    EXPECT_TRUE(boxes.Shown().empty());
    // A header that follows a header directly is an entry of its own.
    EXPECT_EQ(Describe(),
              "DEFAULT.LIB 'Default library' SI: Office floor/2/1@3 Plain/2/0@8 Next header/2/2@9 "
              "Weekday/3/1@11 Holiday/3/1@13 Odd/3/2@14\n"
              "USER.LIB 'Mine' EN: Site A/1/0@3\n");
    const CVYNLibEntry* office = PXGETLIBRARY(0, 0)->m_entries.GetAt(0);
    EXPECT_STREQ(office->m_strDescription1, "Typical office");
    EXPECT_STREQ(office->m_strDescription2, "second line");
    EXPECT_EQ(office->m_lSymbolType, 2);
    EXPECT_EQ(Categories(Space), "(uncategorized)|Offices|offices|");
    EXPECT_EQ(Categories(Day), "(uncategorized)|Profile day*|(uncategorized)|");
    EXPECT_EQ(Categories(Site), "(uncategorized)|") << "an empty category still makes the set";
    EXPECT_EQ(PXGETNUMLIBCATEGORIES(Day), 3);

    EXPECT_EQ(PXGETLIBRARY(0, Site), nullptr) << "the default library holds no SITE";
    EXPECT_EQ(PXGETLIBRARY(1, Site), PXGETLIBRARY(1, 0));
    EXPECT_EQ(PXGETLIBRARY(2, 0), nullptr);
    EXPECT_EQ(PXGETLIBRARY(-1, 0), nullptr);
    EXPECT_TRUE(PXUNAMEINLIBRARY("Weekday", Day, 0));
    EXPECT_FALSE(PXUNAMEINLIBRARY("weekday", Day, 0)) << "case-sensitive";
    EXPECT_FALSE(PXUNAMEINLIBRARY("Weekday", Space, 0));
    EXPECT_FALSE(PXUNAMEINLIBRARY("Site A", Site, 5));
    EXPECT_TRUE(PXLIBCATEGORYHASENTRIES(Day, 1));
    EXPECT_FALSE(PXLIBCATEGORYHASENTRIES(Site, 1));
    EXPECT_TRUE(PXLIBCATEGORYHASENTRIES(Site, 0));
}

TEST_F(Catalogue, BadLibraryFilesEndTheBuildWithTheirMessage)
{
    struct Case {
        const char* what;
        std::string content; // "" : the file is missing
        std::string box;     // after the directory
        BOOL result;
    };
    const std::string shortHeader = "$LIBRARY-ENTRY " + std::string(31, 'x') + "\n";
    const std::string uNameOnly = "$LIBRARY-ENTRY " + std::string(32, 'x') + "\n";
    const Case cases[] = {
        {"header shorter than its U-name field", "$LIBRARY-NAME L\n$UNITS SI\n" + shortHeader,
         "Invalid library entry in file: A.LIB. Line: 3", FALSE},
        {"U-name but no command", "$LIBRARY-NAME L\n$UNITS SI\n" + uNameOnly,
         "Invalid VYN Command in library file: A.LIB. Line: 3", FALSE},
        {"unknown command", "$LIBRARY-NAME L\n$UNITS SI\n\n" + Header("X", "ROOF"),
         "Invalid VYN Command in library file: A.LIB. Line: 4", FALSE},
        {"no library name", "$UNITS SI\n", "Library Name not found in library file: {dir}A.LIB.", FALSE},
        {"missing file", "", "Unable to find library file: {dir}A.LIB.", FALSE},
        {"no units", "$LIBRARY-NAME L\n" + Header("X", "SITE"),
         "{dir}A.LIB \nLibrary Units indication not found.  Using default English units.", TRUE},
    };
    for (const Case& c : cases) {
        DeleteLibraryCatalogue();
        std::filesystem::remove(install.dir.File("LIB.BIN"));
        std::filesystem::remove(install.dir.File("A.LIB"));
        install.Set("libraries", "Lib1", "A.LIB");
        if (!c.content.empty())
            install.Write("A.LIB", c.content);
        boxes.Clear();
        EXPECT_EQ(INITLIBRARYDATA(0, 1), c.result) << c.what;
        std::string box = c.box;
        if (auto at = box.find("{dir}"); at != std::string::npos)
            box.replace(at, 5, install.dir.Path() + "/");
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.what;
        EXPECT_EQ(boxes.Shown()[0].text, box) << c.what;
        EXPECT_EQ(install.Exists("LIB.BIN"), c.result == TRUE)
            << "a failed build writes no cache: " << c.what;
        boxes.Clear();
        INITLIBRARYDATA(1, 0);
        EXPECT_TRUE(boxes.Shown().empty()) << "silent without showErrors: " << c.what;
    }
}

TEST_F(Catalogue, ABuildThatFailedPartWayIsNeverTakenAsComplete)
{
    const std::string good = "$LIBRARY-NAME U\n$UNITS SI\n" + Header("First", "SITE");
    Library(1, "U.LIB", good + Header("Bad", "ROOF") + Header("Last", "SITE"));
    EXPECT_FALSE(INITLIBRARYDATA(0, 0));
    EXPECT_EQ(Describe(), "U.LIB 'U' SI: First/1/0@3\n") << "the entries before the bad line stay";
    // A component saved meanwhile writes the partial catalogue to the cache.
    ASSERT_TRUE(PXSAVELIBRARYBINFILE(1));
    for (int start = 0; start < 2; ++start) {
        DeleteLibraryCatalogue();
        EXPECT_FALSE(INITLIBRARYDATA(0, 0)) << "a later start reads the library again and fails again";
    }
    // Once the file is mended the next start reads it whole.
    Library(1, "U.LIB", good + Header("Mended", "SITE") + Header("Last", "SITE"));
    DeleteLibraryCatalogue();
    ASSERT_TRUE(INITLIBRARYDATA(0, 0));
    EXPECT_EQ(Describe(), "U.LIB 'U' SI: First/1/0@3 Mended/1/0@4 Last/1/0@5\n");
}

TEST_F(Catalogue, TheCacheIsKeptUntilALibraryOrTheKeywordFileChanges)
{
    const std::string user = "$LIBRARY-NAME User\n$UNITS ENGLISH\n" + Header("Site A", "SITE");
    // Same size, other U-name: only a read of the file shows it.
    const std::string quietUser = "$LIBRARY-NAME User\n$UNITS ENGLISH\n" + Header("Site B", "SITE");
    struct Case {
        const char* what;
        std::function<void(ScratchInstall&)> change;
        int16_t force;
        std::string uName; // the user library's entry afterwards
    };
    const Case cases[] = {
        {"nothing changed", [](ScratchInstall&) {}, 0, "Site A"},
        {"library file older", [](ScratchInstall& i) { i.Age("USER.LIB", 2); }, 0, "Site B"},
        {"keyword file older", [](ScratchInstall& i) { i.Age("VYN.KEY", 2); }, 0, "Site B"},
        {"forced", [](ScratchInstall&) {}, 1, "Site B"},
        {"cache damaged",
         [](ScratchInstall& i) {
             std::string cache = i.dir.Read("LIB.BIN");
             i.Write("LIB.BIN", cache.substr(0, cache.size() - 5));
         },
         0, "Site B"},
    };
    for (const Case& c : cases) {
        DeleteLibraryCatalogue();
        std::filesystem::remove(install.dir.File("LIB.BIN"));
        Library(1, "DEFAULT.LIB", Defaults);
        Library(2, "USER.LIB", user);
        ASSERT_TRUE(INITLIBRARYDATA(0, 1)) << c.what;
        DeleteLibraryCatalogue();
        auto time = install.TimeOf("USER.LIB");
        install.Write("USER.LIB", quietUser);
        install.SetTime("USER.LIB", time);
        c.change(install);
        ASSERT_TRUE(INITLIBRARYDATA(c.force, 1)) << c.what;
        ASSERT_EQ(PXGETNUMBEROFLIBRARIES(), 2) << c.what;
        EXPECT_STREQ(PXGETLIBRARY(1, 0)->m_entries.GetAt(0)->m_strUName, c.uName.c_str()) << c.what;
        EXPECT_EQ(Describe().substr(0, 30), "DEFAULT.LIB 'Default library' ") << c.what;
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(Catalogue, TheLibraryKeysDecideWhichLibrariesStay)
{
    Library(1, "A.LIB", "$LIBRARY-NAME A\n$UNITS SI\n");
    Library(2, "B.LIB", "$LIBRARY-NAME B\n$UNITS SI\n");
    Library(3, "C.LIB", "$LIBRARY-NAME C\n$UNITS SI\n");
    install.Set("libraries", "default", "A.LIB"); // never taken for a missing key
    ASSERT_TRUE(INITLIBRARYDATA(0, 1));
    EXPECT_EQ(PXGETNUMBEROFLIBRARIES(), 3);
    // Key 2 removed and key 3 renumbered: B is dropped, C moves down.
    install.Set("libraries", "Lib2", "c.lib");
    install.Set("libraries", "Lib3", "");
    ASSERT_TRUE(INITLIBRARYDATA(0, 1));
    EXPECT_EQ(Describe(), "A.LIB 'A' SI:\nC.LIB 'C' SI:\n");
    // Keys 1 and 3 without 2: the list ends at key 1.
    install.Set("libraries", "Lib2", "");
    install.Set("libraries", "Lib3", "C.LIB");
    ASSERT_TRUE(INITLIBRARYDATA(0, 1));
    EXPECT_EQ(Describe(), "A.LIB 'A' SI:\n");
    // A file named by two keys is catalogued once.
    install.Set("libraries", "Lib2", "A.LIB");
    install.Set("libraries", "Lib3", "");
    ASSERT_TRUE(INITLIBRARYDATA(1, 1));
    EXPECT_EQ(PXGETNUMBEROFLIBRARIES(), 1);
}

TEST_F(Catalogue, ASavedComponentIsCataloguedAndCached)
{
    Library(1, "DEFAULT.LIB", Defaults);
    Library(2, "USER.LIB", "$LIBRARY-NAME User\n$UNITS METRIC\n");
    ASSERT_TRUE(INITLIBRARYDATA(0, 0));
    // The writer appends the entry and gives its header's line number.
    std::string text = install.dir.Read("USER.LIB");
    install.Write("USER.LIB", text + Header("My day", "DAY", "RESET") + "$Saved\nDAY TYPE = RESET\n");
    ASSERT_TRUE(PXSAVETOLIBRARY(1, Day, 3, 3, "My day", "RESET", "Saved", ""));
    EXPECT_FALSE(PXSAVETOLIBRARY(2, Day, 3, 3, "Nowhere", "", "", "")) << "no library at position 2";
    EXPECT_FALSE(PXSAVETOLIBRARY(-1, Day, 3, 3, "Nowhere", "", "", ""));
    ASSERT_TRUE(PXSAVELIBRARYBINFILE(1));
    EXPECT_EQ(Categories(Day), "(uncategorized)|Profile day*|(uncategorized)|RESET*|")
        << "a symbol with no name in the symbols table is named by its text";

    // The next start takes the catalogue from the cache, entry included,
    // and does not read the grown file again.
    DeleteLibraryCatalogue();
    install.Write("USER.LIB", text + Header("My day", "DAY", "RESET") + "$Sa\nDAY TYPE = RESET\n");
    install.SetTime("USER.LIB", install.TimeOf("USER.LIB")); // size differs from the cache: re-read
    ASSERT_TRUE(INITLIBRARYDATA(0, 0));
    EXPECT_EQ(std::string(PXGETLIBRARY(1, Day)->m_entries.GetAt(0)->m_strDescription1), "Sa") << "re-read";

    DeleteLibraryCatalogue();
    ASSERT_TRUE(PXSAVETOLIBRARY(0, Day, 1, 3, "x", "", "", "") == FALSE) << "no catalogue";
    ASSERT_TRUE(INITLIBRARYDATA(0, 0));
    ASSERT_TRUE(PXSAVETOLIBRARY(1, Site, 20, 1, "Saved site", "", "Cached", ""));
    ASSERT_TRUE(PXSAVELIBRARYBINFILE(0));
    DeleteLibraryCatalogue();
    ASSERT_TRUE(INITLIBRARYDATA(0, 0));
    EXPECT_TRUE(PXUNAMEINLIBRARY("Saved site", Site, 1)) << "from the cache";
}

TEST_F(Catalogue, TheCacheLayout)
{
    Library(1, "U.LIB", "$LIBRARY-NAME U\n$UNITS ENGLISH\n" + Header("S", "SITE", "Hills") + "$d\n");
    ASSERT_TRUE(INITLIBRARYDATA(0, 0));
    CFileStatus keywords, library;
    ASSERT_TRUE(CFile::GetStatus(install.dir.File("VYN.KEY").c_str(), keywords));
    ASSERT_TRUE(CFile::GetStatus(install.dir.File("U.LIB").c_str(), library));
    const std::string expected = Word(1) + Word(Site) + Word(2) + Str("(uncategorized)") + Word(0) + Word(0) +
                                 Word(0) + Str("Hills") + Word(0) + Word(0) + Word(0) +
                                 Dword(keywords.m_mtime.GetTime()) + Dword(keywords.m_size) + Word(1) +
                                 Str("U.LIB") + Dword(library.m_mtime.GetTime()) + Dword(library.m_size) +
                                 Str("U") + Word(1) + Word(1) + Word(Site) + Word(1) + Word(Site) + Word(1) +
                                 Dword(3) + Dword(1) + Str("S") + Str("d") + Str("");
    EXPECT_EQ(install.dir.Read("LIB.BIN"), expected);
}

// The cache cannot be created: the export answers its failure, and the
// failure channel says why.
TEST_F(Catalogue, ACacheThatCannotBeWrittenShowsItsCauseOnTheFailureChannel)
{
    Library(1, "U.LIB", "$LIBRARY-NAME U\n$UNITS SI\n");
    ASSERT_TRUE(INITLIBRARYDATA(0, 0));
    install.Set("files", "vynlibbinfile", "NODIR\\LIB.BIN");
    harness::DebugChannelCapture channels("failure");
    EXPECT_FALSE(PXSAVELIBRARYBINFILE(0));
    EXPECT_EQ(channels.Lines().rfind("failure:PANORIX:PXSAVELIBRARYBINFILE: CFileException (cause ", 0), 0u)
        << channels.Lines();
}
