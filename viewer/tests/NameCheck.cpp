// Component names against the run's key files: pages repeated per
// component, the check of the names the series use with the Fix Missing
// Names dialog, the refusals of a missing key file or key object, and the
// keys that the editor's key files, the viewer's catalogue and its page
// layouts share.
#include "lumirahost.h"

#include "files/nonhourly.h"
#include "files/resultslists.h"
#include "report/datarequest.h"
#include "report/lumiradoc.h"
#include "report/namecheck.h"
#include "sheets/newpagedlg.h"

#include "harness/messageboxes.h"
#include "harness/scratch.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Zeroes the whole NameSize field and then copies at most NameSize - 1 characters, so the last
// byte always stays zero and a longer name is cut short; no bytes of an earlier, longer name
// remain after the copy.
void SetName(char* field, const char* name)
{
    std::memset(field, 0, hourlux::NameSize);
    std::strncpy(field, name, hourlux::NameSize - 1);
}

// A key file of KEYOBJ entries: number, key text and names.
std::string KeyFile(const std::vector<std::pair<int, std::vector<std::string>>>& objects)
{
    // Builds the key file text: a comment line and a blank line, then per object a KEYOBJ line
    // with the number, the key text and the count of names, then each name quoted on its own line,
    // all with CRLF endings and a closing END. For example, {2063, {"CH-1"}} gives `KEYOBJ,  2063,
    // "Chiller",  1` followed by `      "CH-1"`.
    std::string text = "; Key to building component name storage\r\n\r\n";
    for (const auto& [number, names] : objects) {
        // The count is names.size(), so empty names are written and counted like any other; the
        // key text is "Space" only for 2070 and "Chiller" for every other number.
        text += "KEYOBJ,  " + std::to_string(number) + ",  \"" + (number == 2070 ? "Space" : "Chiller") +
                "\",  " + std::to_string(names.size()) + "\r\n";
        for (const std::string& name : names)
            text += "      \"" + name + "\"\r\n";
    }
    return text + "END";
}

class NameCheck : public LumiraHost {
protected:
    void SetUp() override
    {
        // Every test needs a started program and its active CLumiraDoc; a failed ASSERT here ends
        // SetUp and the test body does not run.
        LumiraHost::SetUp();
        ASSERT_TRUE(Start());
        document = dynamic_cast<CLumiraDoc*>(frame->GetActiveDocument());
        ASSERT_NE(document, nullptr);
        // Key files, results files and saved reports all live in the host's C:/RUNS, which the
        // program sees as C:\RUNS.
        std::filesystem::create_directories(program.Drives().DriveC() + "/RUNS");
    }
    void TearDown() override
    {
        // Order matters: the modified flag and the pages are cleared first, then the results files
        // are closed, then the base fixture shuts the program down.
        document->SetModifiedFlag(FALSE);
        document->DeleteContents();
        CloseAllResultsFiles();
        LumiraHost::TearDown();
    }

    void WriteKeyFile(const char* name, const std::string& bytes)
    {
        // A fatal assertion in this void helper returns only from the helper, so a failed write
        // still lets the calling test go on.
        ASSERT_TRUE(harness::WriteHostFile(program.Drives().DriveC() + "/RUNS/" + name, bytes));
    }
    // A results file in the next slot: C:\RUNS\<name>.
    ResultsFileInfo* Open(const char* name, int16_t kind)
    {
        // The new file takes the slot after those already open, so the first Open of a test is
        // slot 0. In the project test, A.lin is slot 0, A.srp is slot 1 and B.lrp is slot 2, which
        // is what the series' slot numbers refer to.
        const int slot = CountResultsFiles();
        // The entry is stored in the global ResultsFiles table rather than in the fixture; tests
        // keep the returned pointer only to add hourly entries to it.
        auto* info = new ResultsFileInfo{};
        // path carries the program's view of the file (C:\RUNS\name) while fileName holds the bare
        // name; snprintf cuts either one to its field size.
        std::snprintf(info->path, sizeof info->path, "C:\\RUNS\\%s", name);
        std::snprintf(info->fileName, sizeof info->fileName, "%s", name);
        info->kind = kind;
        ResultsFiles[static_cast<size_t>(slot)] = info;
        return info;
    }
    // An hourly file's entry of report 1, variable `variable`, naming
    // component `index` (outside 0-63: no name).
    static void AddEntry(ResultsFileInfo& file, int16_t variable, int16_t index, const char* name = nullptr)
    {
        // A name is stored only when one is given, and index must then lie in 0-63. An entry with
        // index 70, or a second entry for index 0 without a name, adds a row but no new name.
        if (name)
            SetName(file.componentNames[index], name);
        // The post-increment makes e the new entry's position; every entry is filed under report
        // 1.
        const int e = file.entryCount++;
        file.nameIndex[e] = index;
        file.reportNumber[e] = 1;
        file.variableNumber[e] = variable;
    }
    // A page of one graph whose series are the rows given.
    CLumiraPage* AddPage(const char* title1, const char* title2, int16_t key,
                         const std::vector<SeriesSpec>& rows = {})
    {
        PageLayout layout;
        // One graph cell makes the page hold exactly one object, m_objects[0], which every other
        // helper and the Check below rely on.
        layout.cells = {PageLayout::Graph};
        layout.title1 = title1;
        layout.title2 = title2;
        // Key 0 is used by the tests for pages that are never repeated; any other key names the
        // key object whose names repeat the page.
        layout.duplicationKey = key;
        auto* page = new CLumiraPage(layout);
        DataRequest& request = page->m_objects[0]->m_request;
        for (size_t row = 0; row < rows.size(); ++row)
            request.series[row] = rows[row];
        // Only the first rows.size() series count; any series slots after them are left as the
        // page constructor set them.
        request.seriesRowsInUse = static_cast<int16_t>(rows.size());
        document->m_pages.Add(page);
        return page;
    }
    static SeriesSpec NonHourly(int16_t slot, int16_t key, const char* name)
    {
        // Starting from InitDataRequest's first series gives every field not set below its default
        // value.
        DataRequest request{};
        InitDataRequest(request);
        SeriesSpec series = request.series[0];
        series.slot = slot;
        // For a non-hourly series, the second name key selects the key object that the name must
        // be found in.
        series.secondNameKey = key;
        SetName(series.secondName, name);
        return series;
    }
    static SeriesSpec Hourly(int16_t slot, int16_t report, int16_t variable, const char* name)
    {
        // An hourly series has second name key 0. The tests also place a key object number in the
        // report field (for example report 2070), which marks the series for repetition.
        SeriesSpec series = NonHourly(slot, 0, name);
        series.reportNumber = report;
        series.variableNumber = variable;
        series.filterIndex = 0;
        return series;
    }
    static std::string Name(const CLumiraPage* page, int row = 0)
    {
        // Converting the char array stops at its first zero byte, so a name that fills the field
        // comes back cut at NameSize - 1 characters.
        return page->m_objects[0]->m_request.series[row].secondName;
    }
    std::vector<std::string> Titles() const
    {
        // Gives one "title1|title2" string per page in document order, with repeated pages
        // included, so page counts and titles are checked at once.
        std::vector<std::string> titles;
        for (int p = 0; p < document->m_pages.GetSize(); ++p)
            titles.push_back(document->m_pages[p]->m_title1.text.str() + "|" +
                             document->m_pages[p]->m_title2.text.str());
        return titles;
    }
    // Runs the check over the first object of every page.
    int16_t Check()
    {
        // Only the first object's request of each page is checked. The return value is 1 when the
        // load may go on and 0 when the dialog was cancelled.
        std::vector<DataRequest*> requests;
        for (int p = 0; p < document->m_pages.GetSize(); ++p)
            requests.push_back(&document->m_pages[p]->m_objects[0]->m_request);
        return CheckComponentNames(requests.data(), static_cast<int>(requests.size()), document);
    }
    // When the Fix Missing Names dialog appears: each row's cells (project,
    // type, name, the replacement shown) and every choice of column 4; then
    // `choose` picks choices by index (-1 leaves a row) and OK or Cancel.
    struct Row {
        std::string project, type, name, shown;
        std::vector<std::string> choices;
    };
    void WhenDialog(std::vector<int> choose, int button)
    {
        // The vector is shared because the callback runs later, while the dialog is open; the
        // callback and dialogRows then both refer to the same rows that it fills.
        auto rows = std::make_shared<std::vector<Row>>();
        program.WhenWindowAppears("Fix Missing Names", [=, this](HWND window) {
            auto* dialog = dynamic_cast<CFixMissingNamesDlg*>(CWnd::FromHandlePermanent(window));
            ASSERT_NE(dialog, nullptr);
            CSpread& grid = dialog->m_grid;
            // Grid rows are numbered from 1, and exactly choose.size() rows are read, one per
            // choice given.
            for (CSpread::Cell r = 1; r <= static_cast<CSpread::Cell>(choose.size()); ++r) {
                Row row{grid.CellText(1, r).str(),
                        grid.CellText(2, r).str(),
                        grid.CellText(3, r).str(),
                        grid.CellText(4, r).str(),
                        {}};
                // The choices can only be read by selecting each one in turn and reading the cell.
                // This changes the cell, so the shown text is written back before the test's own
                // choice is made.
                const LONG count = grid.ChoiceMessage(4, r, CB_GETCOUNT, 0, 0);
                for (WORD i = 0; i < count; ++i) {
                    grid.ChoiceMessage(4, r, CB_SETCURSEL, i, 0);
                    row.choices.push_back(grid.CellText(4, r).str());
                }
                grid.SetText(4, r, row.shown.c_str());
                // A choice is an index into row.choices, with 0 being "- none -". For example, {2,
                // 1, 0} picks the third, second and first entry of rows 1, 2 and 3.
                if (choose[r - 1] >= 0)
                    grid.ChoiceMessage(4, r, CB_SETCURSEL, static_cast<WORD>(choose[r - 1]), 0);
                rows->push_back(row);
            }
            // Column 4 of the next row must have no list (CB_ERR), which proves the dialog has no
            // rows beyond those expected.
            EXPECT_EQ(grid.ChoiceMessage(4, static_cast<CSpread::Cell>(choose.size()) + 1, CB_GETCOUNT, 0, 0),
                      CB_ERR)
                << "no more rows";
            // The button press is posted, so the dialog handles it after this callback has
            // returned.
            PostMessage(window, WM_COMMAND, button, 0);
        });
        // Each call replaces the rows of any earlier call, so a test sees only the rows of the
        // last dialog it set up.
        dialogRows = rows;
    }

    CLumiraDoc* document = nullptr;
    std::shared_ptr<std::vector<Row>> dialogRows;
};

} // namespace

TEST_F(NameCheck, APageRepeatsForEveryNameOfItsKeyObjectAndIsSavedOnce)
{
    // Key object 2070 has four names, one of them empty; the empty name makes no page, so the
    // repeated page yields three pages. Key object 2063 serves only the third series.
    WriteKeyFile("A.NHK", KeyFile({{2063, {"CH-1"}}, {2070, {"A", "B", "", "C"}}}));
    Open("A.lrp", hourlux::KindNonHourly);
    Open("A.lin", hourlux::KindHourly);
    AddPage("Cover", "", 0);
    AddPage("Loads of <name>", "kWh", 2070,
            {NonHourly(0, 2070, "OLD"), Hourly(1, 2070, 1, "OLD"), NonHourly(0, 2063, "CH-1"),
             Hourly(1, 1, 1, "OLD")});
    AddPage("After", "", 0);

    // LoadData(-1) loads every page: 1 cover page plus 3 copies plus 1 closing page gives 5.
    ASSERT_TRUE(document->LoadData(-1));
    ASSERT_EQ(document->m_pages.GetSize(), 5);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Cover|", "Loads of A|kWh", "Loads of B|kWh",
                                                  "Loads of C|kWh", "After|"}));
    const std::vector<std::pair<int, std::string>> pages = {{1, "A"}, {2, "B"}, {3, "C"}};
    for (const auto& [p, name] : pages) {
        const CLumiraPage* page = document->m_pages[p];
        SCOPED_TRACE(name);
        // The first copy, at index 1, is the page itself and is not marked as a duplicate; the
        // copies at 2 and 3 are.
        EXPECT_EQ(page->m_isDuplicate, p > 1 ? 1 : 0);
        EXPECT_EQ(page->m_duplication, 1);
        // The key object's number chooses: a non-hourly series by its second
        // name key, an hourly one by its report number.
        EXPECT_EQ(Name(page, 0), name);
        EXPECT_EQ(Name(page, 1), name);
        EXPECT_EQ(Name(page, 2), "CH-1");
        // Report 1 is not a key object number, so this hourly series keeps its name on every copy.
        EXPECT_EQ(Name(page, 3), "OLD");
    }
    // Only the first copy holds the count, which includes itself (A, B and C give 3).
    EXPECT_EQ(document->m_pages[1]->m_duplicateCount, 3);
    // Each copy owns its own objects, so renaming the series of one copy leaves the others
    // untouched.
    EXPECT_NE(document->m_pages[1]->m_objects[0], document->m_pages[2]->m_objects[0]);

    ASSERT_TRUE(document->OnSaveDocument("C:\\RUNS\\SAVED.RPT"));
    const std::string saved = harness::ReadHostFile(program.Drives().DriveC() + "/RUNS/SAVED.RPT");
    size_t pagesSaved = 0;
    for (size_t at = saved.find(";; Review Page\r\n"); at != std::string::npos;
         at = saved.find(";; Review Page\r\n", at + 1))
        ++pagesSaved;
    // Only the three pages present before loading are saved; the repeated page is saved once, with
    // its <name> title and without any name filled in.
    EXPECT_EQ(pagesSaved, 3u);
    EXPECT_NE(saved.find("\"Loads of <name>\" ,"), std::string::npos);
    EXPECT_EQ(saved.find("Loads of B"), std::string::npos);
}

TEST_F(NameCheck, TheNameGoesToThePlaceholderElseItIsAppended)
{
    WriteKeyFile("A.NHK", KeyFile({{2070, {"S1", "S2"}}}));
    Open("A.lrp", hourlux::KindNonHourly);
    const struct {
        const char *title1, *title2, *first, *second;
    } cases[] = {
        {"Space <name> and <name>", "x", "Space S1 and <name>|x", "Space S2 and <name>|x"},
        {"Loads", "of <name>", "Loads|of S1", "Loads|of S2"},
        {"Loads", "kWh ", "Loads|kWh S1", "Loads|kWh S2"},
        {"", "kWh", "S1|kWh", "S2|kWh"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.first);
        // Each case starts from an empty document, so the pages of earlier cases do not add to the
        // titles.
        document->DeleteContents();
        AddPage(each.title1, each.title2, 2070);
        ASSERT_TRUE(document->LoadData(-1));
        // The cases show where the name goes: to the first placeholder of title1 (a second
        // placeholder is left as it is), to title2's placeholder when title1 has none, else
        // appended to title2 exactly as written ("kWh " gives "kWh S1"), and into an empty title1.
        EXPECT_EQ(Titles(), (std::vector<std::string>{each.first, each.second}));
    }

    CString title = "a <name> b";
    // The result is true only when a placeholder was replaced. Once the placeholder is gone, a
    // second call returns false and leaves the title unchanged.
    EXPECT_TRUE(ReplaceNamePlaceholder(title, NamePlaceholder, "X"));
    EXPECT_STREQ(title, "a X b");
    EXPECT_FALSE(ReplaceNamePlaceholder(title, NamePlaceholder, "Y"));
    EXPECT_STREQ(title, "a X b");
}

TEST_F(NameCheck, AKeyObjectWithoutNamesOrWithoutPagesLeavesThePageAsItWas)
{
    // Key object 2063 has only empty names, and 2061 is absent from the key file; neither case
    // repeats its page or stops the load.
    WriteKeyFile("A.NHK", KeyFile({{2063, {"", ""}}, {2070, {"S1", "S2"}}}));
    Open("A.lrp", hourlux::KindNonHourly);
    CLumiraPage* empty = AddPage("Chiller <name>", "", 2063);
    empty->m_title1.text = "shown";
    empty->m_duplicateCount = 7;
    CLumiraPage* unknown = AddPage("Pump <name>", "", 2061);
    CLumiraPage* off = AddPage("Off <name>", "", 2070);
    // With repetition turned off, the page is left as written, even though key object 2070 has
    // names.
    off->m_duplication = 0;
    ASSERT_TRUE(document->LoadData(-1));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"shown|", "Pump <name>|", "Off <name>|"}));
    EXPECT_EQ(empty->m_duplicateCount, 7);
    // A key object without names leaves even a count set on the page as it was, while an unknown
    // key object leaves the count at 0.
    EXPECT_EQ(unknown->m_duplicateCount, 0);
}

TEST_F(NameCheck, LoadingOnePageRebuildsOnlyItsOwnDuplicates)
{
    WriteKeyFile("A.NHK", KeyFile({{2070, {"S1", "S2", "S3"}}}));
    Open("A.lrp", hourlux::KindNonHourly);
    AddPage("First <name>", "", 2070);
    AddPage("Plain", "", 0);
    AddPage("Third <name>", "", 2070);
    ASSERT_TRUE(document->LoadData(-1));
    // First and Third each become three pages and Plain stays single: 3 + 1 + 3 = 7.
    ASSERT_EQ(document->m_pages.GetSize(), 7);
    const CLumiraPage* firstCopy = document->m_pages[1];

    // The key file changed since: page 5 of 7 (the third page) is loaded.
    WriteKeyFile("A.NHK", KeyFile({{2070, {"S1", "S4"}}}));
    // Index 4 is zero-based, so it is Third's first copy. Its three copies are rebuilt from the
    // new file as two (S1, S4), while First keeps S1..S3, and 7 pages become 6.
    ASSERT_TRUE(document->LoadData(4));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"First S1|", "First S2|", "First S3|", "Plain|",
                                                  "Third S1|", "Third S4|"}));
    EXPECT_EQ(document->m_pages[1], firstCopy) << "the first page's copies stay";
    EXPECT_EQ(document->m_pages[4]->m_duplicateCount, 2);

    // Loading a page without duplication leaves the copies after it; loading
    // the whole report makes every copy anew.
    ASSERT_TRUE(document->LoadData(3));
    EXPECT_EQ(document->m_pages.GetSize(), 6);
    ASSERT_TRUE(document->LoadData(-1));
    EXPECT_EQ(Titles(),
              (std::vector<std::string>{"First S1|", "First S4|", "Plain|", "Third S1|", "Third S4|"}));
    // Removing every copy leaves one page per repeated page, and that page keeps the title it got
    // from the first name.
    document->RemoveDuplicatePages(-1);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"First S1|", "Plain|", "Third S1|"}));
}

TEST_F(NameCheck, PagesFollowTheFirstNonHourlyFilesProject)
{
    WriteKeyFile("A.NHK", KeyFile({{2070, {"A1", "A2"}}}));
    WriteKeyFile("B.NHK", KeyFile({{2070, {"B1", "B2", "B3"}}}));
    Open("A.lin", hourlux::KindHourly);
    Open("A.srp", hourlux::KindNonHourly);
    Open("B.lrp", hourlux::KindNonHourly);
    // The series names B1 from slot 2 (B.lrp), yet the pages use A.NHK. A.srp in slot 1 is the
    // first non-hourly file, and the hourly A.lin in slot 0 is passed over.
    AddPage("Space <name>", "", 2070, {NonHourly(2, 2070, "B1")});
    ASSERT_TRUE(document->LoadData(-1));
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Space A1|", "Space A2|"}));
}

TEST_F(NameCheck, NonHourlyNamesMatchWholeWithoutCaseOrTrailingBlanks)
{
    WriteKeyFile("A.NHK", KeyFile({{2063, {"CH-1"}}, {2070, {"SPACE-10", "Core  "}}}));
    Open("A.lrp", hourlux::KindNonHourly);
    const struct {
        const char* name;
        bool found;
    } cases[] = {
        {"SPACE-10", true}, {"space-10", true},   {"SPACE-10  ", true}, {"Core", true},
        {"SPACE-1", false}, {"SPACE-100", false}, {"", true}, // no name: nothing to look for
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        document->DeleteContents();
        AddPage("", "", 0, {NonHourly(0, 2070, each.name)});
        if (!each.found)
            WhenDialog({-1}, IDCANCEL);
        harness::MessageBoxRecorder boxes;
        EXPECT_EQ(Check(), each.found ? 1 : 0);
        EXPECT_EQ(boxes.Shown().size(), each.found ? 0u : 1u) << boxes.Texts();
        if (!each.found) {
            EXPECT_EQ(dialogRows->size(), 1u);
        }
    }
}

TEST_F(NameCheck, FixMissingNamesListsEachMissingNameOnceAndRenamesOnlyWhereItWasMissing)
{
    WriteKeyFile("SAMPLE.NHK", KeyFile({{2070, {"Office", "Lobby"}}}));
    ResultsFileInfo* lin = Open("SAMPLE.lin", hourlux::KindHourly);
    Open("SAMPLE.lrp", hourlux::KindNonHourly);
    ResultsFileInfo* other = Open("OTHER.lin", hourlux::KindHourly);
    // SAMPLE.lin, report 1, variable 1 names Office, Lobby and Office again (the nameless index-70
    // entry adds nothing); variable 2 names Roof; OTHER.lin, in slot 2, names Store.
    AddEntry(*lin, 1, 0, "Office");
    AddEntry(*lin, 1, 70); // no name
    AddEntry(*lin, 1, 1, "Lobby");
    AddEntry(*lin, 1, 0);
    AddEntry(*lin, 2, 2, "Roof");
    AddEntry(*other, 1, 0, "Store");
    AddPage("", "", 0,
            {Hourly(0, 1, 1, "Store"), Hourly(0, 1, 1, "STORE"), Hourly(2, 1, 1, "Store"),
             Hourly(0, 1, 2, "Roof"), NonHourly(1, 2070, "Store"), NonHourly(1, 2070, "Stair")});
    AddPage("", "", 0, {Hourly(0, 1, 1, "store")});

    WhenDialog({2, 1, 0}, IDOK);
    EXPECT_EQ(Check(), 1);
    ASSERT_EQ(dialogRows->size(), 3u);
    const Row& hourly = (*dialogRows)[0];
    EXPECT_EQ(hourly.project, "sample.vlp");
    EXPECT_EQ(hourly.type, "");
    EXPECT_EQ(hourly.name, "Store");
    EXPECT_EQ(hourly.shown, "Office");
    // The hourly choices are "- none -" followed by the names of the entries for that report and
    // variable in entry order, so Office appears twice; the first of these names is shown at the
    // start.
    EXPECT_EQ(hourly.choices, (std::vector<std::string>{"- none -", "Office", "Lobby", "Office"}));
    const Row& space = (*dialogRows)[1];
    EXPECT_EQ(space.project, "sample.vlp");
    EXPECT_EQ(space.type, "space");
    EXPECT_EQ(space.name, "Store");
    // Non-hourly choices come from the names of the key object in the key file.
    EXPECT_EQ(space.choices, (std::vector<std::string>{"- none -", "Office", "Lobby"}));
    EXPECT_EQ((*dialogRows)[2].name, "Stair");

    // Row 1 took "Lobby", row 2 "Office", row 3 "- none -".
    const CLumiraPage* first = document->m_pages[0];
    EXPECT_EQ(Name(first, 0), "Lobby");
    EXPECT_EQ(Name(first, 1), "Lobby");
    EXPECT_EQ(Name(first, 2), "Store") << "its own file has the name";
    EXPECT_EQ(Name(first, 3), "Roof");
    // Row 2's choice "Office" renames only the non-hourly "Store", which lies in slot 1.
    EXPECT_EQ(Name(first, 4), "Office");
    EXPECT_EQ(Name(first, 5), "Stair") << "\"- none -\" changes nothing";
    // The same missing name on another page also takes row 1's choice.
    EXPECT_EQ(Name(document->m_pages[1], 0), "Lobby");
    EXPECT_TRUE(document->IsModified());
}

// A replaced name shows wherever the report showed the old one, once: the
// legends of the graph and of its page, the table's column, the titles and
// what the saved report keeps; another series' label and a longer name
// stay.
TEST_F(NameCheck, AReplacedNameShowsInTheLegendsColumnsAndTitles)
{
    // The choices are "- none -", Office, Store-2 and Store B, so choice 3 picks "Store B".
    WriteKeyFile("A.NHK", KeyFile({{2070, {"Office", "Store-2", "Store B"}}}));
    Open("A.lrp", hourlux::KindNonHourly);
    CLumiraPage* graphPage =
        AddPage("Loads of Store", "Store-2 and STORE, not Stores", 0,
                {NonHourly(0, 2070, "Store"), NonHourly(0, 2070, "Office"), NonHourly(0, 2070, "STORE")});
    auto* graph = dynamic_cast<CLumiraGraph*>(graphPage->m_objects[0]);
    ASSERT_NE(graph, nullptr);
    // Legend labels follow the series by position. Label 1 belongs to the Office series, so its
    // "Store" is kept.
    graph->m_legend.labels = {"Space - Store - Lights, Storeroom", "Space - Office beside Store",
                              "Space - STORE"};
    graphPage->m_legend.labels = graph->m_legend.labels;
    graph->m_title1.text = "store";

    PageLayout layout;
    layout.cells = {PageLayout::Table};
    auto* tablePage = new CLumiraPage(layout);
    document->m_pages.Add(tablePage);
    auto* table = dynamic_cast<CLumiraTable*>(tablePage->m_objects[0]);
    ASSERT_NE(table, nullptr);
    DataRequest& request = table->m_request;
    request.series[0] = NonHourly(0, 2070, "Office");
    request.series[1] = NonHourly(0, 2070, "Store");
    request.seriesRowsInUse = 2;
    // A "\r" splits a column label into lines; only the line "Store" is replaced.
    table->m_columnLabels.labels = {"Office", "Store\rkWh"};

    WhenDialog({3}, IDOK);
    EXPECT_EQ(Check(), 1);
    ASSERT_EQ(dialogRows->size(), 1u);
    EXPECT_EQ((*dialogRows)[0].choices.back(), "Store B");
    const std::vector<std::string> legend = {"Space - Store B - Lights, Storeroom",
                                             "Space - Office beside Store", "Space - Store B"};
    for (const StringList* labels : {&graph->m_legend.labels, &graphPage->m_legend.labels})
        EXPECT_EQ(std::vector<std::string>(labels->begin(), labels->end()), legend);
    // In the title, "Store-2" and "Stores" are longer names and stay; the table page's empty
    // titles give "|".
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Loads of Store B|Store-2 and Store B, not Stores", "|"}));
    EXPECT_STREQ(graph->m_title1.text, "Store B");
    EXPECT_EQ(
        std::vector<std::string>(table->m_columnLabels.labels.begin(), table->m_columnLabels.labels.end()),
        (std::vector<std::string>{"Office", "Store B\rkWh"}));

    ASSERT_TRUE(document->OnSaveDocument("C:\\RUNS\\FIXED.RPT"));
    const std::string saved = harness::ReadHostFile(program.Drives().DriveC() + "/RUNS/FIXED.RPT");
    EXPECT_NE(saved.find("Loads of Store B"), std::string::npos);
}

TEST_F(NameCheck, CancelOrNothingChosenChangesNoName)
{
    WriteKeyFile("A.NHK", KeyFile({{2070, {"Office"}}}));
    Open("A.lrp", hourlux::KindNonHourly);
    AddPage("", "", 0, {NonHourly(0, 2070, "Gone")});

    // The dialog's choice is set but the dialog is cancelled, so no name is applied.
    WhenDialog({1}, IDCANCEL);
    harness::MessageBoxRecorder boxes;
    EXPECT_EQ(Check(), 0);
    EXPECT_EQ(boxes.Texts(), "No data were loaded: the missing component names were not replaced.\n");
    EXPECT_EQ(Name(document->m_pages[0]), "Gone");

    // OK with "- none -" lets the load go on but renames nothing and leaves the document
    // unmodified.
    WhenDialog({0}, IDOK);
    EXPECT_EQ(Check(), 1);
    EXPECT_EQ(Name(document->m_pages[0]), "Gone");
    EXPECT_FALSE(document->IsModified());
}

TEST_F(NameCheck, AMissingKeyFileOrKeyObjectStopsTheLoadWithOneMessage)
{
    Open("A.lrp", hourlux::KindNonHourly);
    AddPage("Space <name>", "", 2070, {NonHourly(0, 2070, "Office")});
    const std::string keyFile = "C:\\RUNS\\A.NHK";
    const struct {
        const char* what;
        std::string bytes; // empty: no key file
        std::string message;
    } cases[] = {
        {"no key file", "", "The key file " + keyFile + " cannot be opened."},
        {"a broken line", "KEYOBJ, 2070, \"Space\", x\r\nEND",
         "The key file " + keyFile + " cannot be read: line 1 is not a key entry."},
        {"no key object", KeyFile({{2063, {"CH-1"}}}),
         "The key file " + keyFile + " has no key object 2070, which a data series of the report uses."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // The file is removed before each case so that the previous case's key file does not
        // remain; an empty bytes value then means there is no file.
        std::filesystem::remove(program.Drives().DriveC() + "/RUNS/A.NHK");
        if (!each.bytes.empty())
            WriteKeyFile("A.NHK", each.bytes);
        // The page has values to load, so the check runs after the pages
        // are built.
        document->m_pages[0]->m_objects[0]->m_request.pointsPerSeries = 12;
        document->m_pages[0]->m_objects[0]->m_request.assignedSeries = 1;
        harness::MessageBoxRecorder boxes;
        // Each case refuses the load with one message, leaves the single page without copies and
        // marks data as missing.
        EXPECT_FALSE(document->LoadData(-1));
        EXPECT_EQ(boxes.Texts(), each.message + "\n");
        EXPECT_EQ(document->m_pages.GetSize(), 1);
        EXPECT_EQ(document->m_nDataMissing, 1);
    }
}

// The component types a page can be repeated for, the keys under which the
// editor writes them into its key files and the keyed headings of the loads
// catalogue agree.
TEST_F(NameCheck, TheDuplicationKeysAreTheKeyFilesAndTheCataloguesKeys)
{
    // The New Page Layout dialog's component types with their keys, after
    // "undefined".
    std::set<std::pair<int, std::string>> layoutTypes;
    // Entry 0 ("undefined", key 0) is skipped; the remaining 25 key and name pairs must equal
    // those that the INI file lists.
    for (size_t i = 1; i < CNewPageLayoutDlg::ComponentTypes.size(); ++i)
        layoutTypes.emplace(CNewPageLayoutDlg::ComponentTypes[i].key,
                            CNewPageLayoutDlg::ComponentTypes[i].name);
    EXPECT_EQ(CNewPageLayoutDlg::ComponentTypes[0].key, 0);
    ASSERT_EQ(layoutTypes.size(), 25u);
    const char* ini = "C:\\VELORA\\VELORA.INI";
    // MaxKey gives the count; the entries KeyID, KeySID and KeyCom are numbered from 1, and a
    // missing value reads as 0 or "".
    const int count = GetPrivateProfileInt("NonHourlyKey", "MaxKey", 0, ini);
    std::set<std::pair<int, std::string>> written;
    std::string spaceCommand;
    for (int i = 1; i <= count; ++i) {
        char text[64] = "", command[64] = "";
        const std::string n = std::to_string(i);
        const int key = GetPrivateProfileInt("NonHourlyKey", ("KeyID" + n).c_str(), 0, ini);
        GetPrivateProfileString("NonHourlyKey", ("KeySID" + n).c_str(), "", text, sizeof text, ini);
        GetPrivateProfileString("NonHourlyKey", ("KeyCom" + n).c_str(), "", command, sizeof command, ini);
        written.emplace(key, text);
        if (key == 2070)
            spaceCommand = command;
    }
    // Both sides are sets of pairs, so order does not matter.
    EXPECT_EQ(written, layoutTypes);
    EXPECT_EQ(spaceCommand, "SPACE");

    // Every key of the catalogues from 2000 on, of a keyed heading or an
    // entry, is one of those; the loads catalogue's spaces are under 2070.
    for (const char* kind : {"X.LRP", "X.SRP", "X.ERP"}) {
        std::set<int> keyed;
        // The category tree is walked depth-first, with a stack of child arrays: headings add
        // their children, and items are leaves.
        std::vector<const CObArray*> walk = {&GetNHLDatByExtension(kind)->m_categories};
        while (!walk.empty()) {
            const CObArray* children = walk.back();
            walk.pop_back();
            for (int i = 0; i < children->GetSize(); ++i) {
                // Keyed headings give their key number, and plain items give Value(10); both are
                // kept only from FirstKeyObjectNumber on.
                if (auto* heading = dynamic_cast<CNHLCategory*>(children->GetAt(i))) {
                    if (heading->IsKeyed() && heading->KeyNumber() >= FirstKeyObjectNumber)
                        keyed.insert(heading->KeyNumber());
                    walk.push_back(&heading->m_children);
                } else if (auto* item = dynamic_cast<CNHLItem*>(children->GetAt(i));
                           item && item->Value(10) >= FirstKeyObjectNumber) {
                    keyed.insert(item->Value(10));
                }
            }
        }
        // Each key used by the catalogue must match exactly one key written to the INI file.
        for (int key : keyed)
            EXPECT_EQ(
                std::count_if(written.begin(), written.end(), [&](const auto& w) { return w.first == key; }),
                1)
                << kind << " " << key;
        if (std::string(kind) == "X.LRP") {
            // The loads catalogue is chosen by the X.LRP extension and keys only spaces.
            EXPECT_EQ(keyed, std::set<int>{2070});
        }
    }
}
