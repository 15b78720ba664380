// A report page left open while the building is changed and run again: the
// results files under the page are replaced whole by the next run's, as a
// run replaces them. Every road back to the page (VELORA's Review Results,
// the window manager bringing the viewer forward, a dialog over the page
// closed, printing, the print preview) shows and prints the new run's
// values, keeping what the person set on the page; while the files stay as
// they were read, no road reads them again.
#include "lumirahost.h"

#include "base/graphkitcalls.h"
#include "report/lumiradoc.h"
#include "res/lumiraids.h"
#include "samplerun.h"
#include "shell/mainview.h"
#include "shell/reportview.h"

#include "classlib/preview.h"
#include "harness/hostprograms.h"
#include "harness/scratch.h"
#include "win/atomicfile.h"
#include "win/filesystem.h"
#include "win/userinternal.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The files a run writes beside the project, by name, with their bytes.
using ResultsSet = std::map<std::string, std::string>;

// What a report page shows of a run: the values of every graph and table of
// the report, the texts the page shown draws and the text of the report
// printed.
struct Shown {
    std::vector<std::vector<double>> values;
    std::vector<std::string> drawn;
    std::vector<std::string> printed;
};

class RerunResults : public LumiraHost {
protected:
    void SetUp() override
    {
        LumiraHost::SetUp();
        driveC = program.Drives().DriveC();
        folder = driveC + "/VELORA/PROJECTS/SAMPLE";
        // Two runs of the sample, in two climates: two sets of results of
        // one project.
        ASSERT_EQ(samplerun::Run("C:\\VELORA\\WEATHER\\TMY\\MINNEAMN.BIN"), "") << "the second climate's run";
        second = TakeResults();
        ASSERT_EQ(samplerun::Run(), "") << "the sample's run";
        first = TakeResults();
        ASSERT_EQ(first.size(), second.size());
        ASSERT_NE(first, second);
        samplerun::ChooseSample(driveC);
        StartPrintingIntoPdf();
        ASSERT_NE(List(), nullptr);
    }
    void TearDown() override
    {
        GraphKit::SetCallLog(nullptr);
        CloseAllResultsFiles();
        LumiraHost::TearDown();
    }

    // The results files of the run just made.
    ResultsSet TakeResults() const
    {
        ResultsSet set;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            std::string extension = name.substr(std::min(name.size(), name.rfind('.')));
            std::transform(extension.begin(), extension.end(), extension.begin(), ::toupper);
            for (const char* written : {".LIN", ".LRP", ".SIN", ".SRP", ".ERP", ".BIN", ".NHK"})
                if (extension == written)
                    set[name] = harness::ReadHostFile(entry.path().string());
        }
        return set;
    }
    // Another run's results put in place, each file written beside its old
    // one and renamed over it, as a run writes them.
    void Replace(const ResultsSet& set) const
    {
        for (const auto& [name, bytes] : set)
            ASSERT_EQ(hostfs::AtomicFile::WriteWhole(folder + "/" + name, bytes.data(), bytes.size()), 0)
                << name;
    }

    CMainView* List() const { return dynamic_cast<CMainView*>(frame->GetActiveView()); }
    CReportView* Page() const { return dynamic_cast<CReportView*>(frame->GetActiveView()); }
    CLumiraDoc* Document() const { return dynamic_cast<CLumiraDoc*>(frame->GetActiveDocument()); }

    // "Monthly Loads" selected in the report list.
    CMainView* SelectMonthlyLoads()
    {
        CMainView* list = List();
        if (!list)
            return nullptr;
        CHelpListBox& reports = list->ReportList();
        reports.SetCurSel(reports.FindStringExact(-1, "Monthly Loads"));
        list->SendMessage(WM_COMMAND, IDC_REPORT_LIST, MAKELPARAM(reports.m_hWnd.value(), LBN_SELCHANGE));
        Paint(list);
        return list;
    }
    // View Report on "Monthly Loads", on to its second page.
    CReportView* ViewMonthlyLoads()
    {
        if (!SelectMonthlyLoads())
            return nullptr;
        Command(ID_VIEW_REPORT);
        if (!Page())
            return nullptr;
        Command(ID_PAGE_NEXT);
        Paint(Page());
        return Page();
    }
    std::vector<std::vector<double>> Values() const
    {
        std::vector<std::vector<double>> values;
        Document()->ForEachObject([&](CLumiraObject& object) {
            const DataRequest& request = object.m_request;
            values.emplace_back();
            if (request.values && request.status == 1)
                values.back().assign(request.values,
                                     request.values + request.pointsPerSeries * request.assignedSeries);
        });
        return values;
    }
    // The calls of the graph kit while the page is painted.
    std::vector<KitCall> PaintedCalls()
    {
        std::vector<KitCall> calls;
        GraphKit::SetCallLog(&calls);
        Paint(Page());
        GraphKit::SetCallLog(nullptr);
        return calls;
    }
    static std::vector<std::string> Texts(const std::vector<KitCall>& calls)
    {
        std::vector<std::string> texts;
        for (const KitCall& call : calls)
            texts.insert(texts.end(), call.texts.begin(), call.texts.end());
        return texts;
    }
    // Print, OK: every page into C:\PAGE.PDF; the text of its pages.
    std::vector<std::string> Print()
    {
        program.WhenWindowAppears("Print", [](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDOK, 0); });
        Command(ID_PAGE_PRINT);
        return harness::PdfPagesText(dosfs::HostPath("C:\\PAGE.PDF"));
    }
    // What the person sets on the page: 100 %, the second page's graph
    // drawn as lines, not yet saved.
    CLumiraGraph* SetUpPage()
    {
        Command(ID_VIEW_100);
        auto* graph = dynamic_cast<CLumiraGraph*>(Document()->m_pages[1]->m_objects[0]);
        if (!graph)
            return nullptr;
        graph->SetGraphType(5);
        Document()->SetModifiedFlag();
        Page()->DiscardPage();
        return graph;
    }
    // What the page, so set up, shows of the set when it is opened on it.
    Shown Fresh(const ResultsSet& set)
    {
        Shown shown;
        Replace(set);
        if (!ViewMonthlyLoads() || !SetUpPage())
            return shown;
        shown.values = Values();
        shown.drawn = Texts(PaintedCalls());
        shown.printed = Print();
        program.AnswerMessageBox("Save Changes", IDNO);
        Command(ID_PAGE_RETURN);
        return shown;
    }

    // The window manager gives the keyboard to another program and back.
    void ActivatedAgain(const std::function<void()>& meanwhile)
    {
        user::internal::SetHostActive(false);
        program.PumpUntilIdle();
        meanwhile();
        user::internal::SetHostActive(true);
        program.PumpUntilIdle();
    }

    std::string driveC, folder;
    ResultsSet first, second;
};

// The ways back to an open report page after a run.
struct Road {
    const char* name;
    // Takes the road; `replace` runs where the run's files change under it.
    std::function<void(const std::function<void()>& replace)> take;
    bool prints = false;
};

class RerunRoads : public RerunResults {
protected:
    std::vector<Road> Roads()
    {
        return {
            {"Review Results in VELORA",
             [this](const std::function<void()>& replace) {
                 replace();
                 frame->PostMessage(WM_NAVIGATE, 0, 0);
                 program.PumpUntilIdle();
             }},
            {"the window manager brings the viewer forward",
             [this](const std::function<void()>& replace) { ActivatedAgain(replace); }},
            {"Review Results while a dialog is open over the page",
             [this](const std::function<void()>& replace) {
                 program.WhenWindowAppears("Format Page", [&, replace](HWND) {
                     replace();
                     frame->PostMessage(WM_NAVIGATE, 0, 0);
                 });
                 program.WhenIdle([this] {
                     // Nothing of the page changes under the open dialog.
                     valuesUnderDialog = Values();
                     if (HWND sheet = FindWindow(nullptr, "Format Page"))
                         PostMessage(sheet, WM_COMMAND, IDCANCEL, 0);
                 });
                 Command(ID_FORMAT_PAGE);
                 EXPECT_FALSE(valuesUnderDialog.empty()) << "the dialog was open after the move";
             }},
            {"Print",
             [this](const std::function<void()>& replace) {
                 replace();
                 printed = Print();
             },
             true},
            {"Print Preview",
             [this](const std::function<void()>& replace) {
                 replace();
                 Command(ID_FILE_PRINT_PREVIEW);
                 auto* preview = dynamic_cast<CPreviewView*>(frame->GetActiveView());
                 ASSERT_NE(preview, nullptr);
                 Paint(preview);
                 preview->OnPreviewClose();
                 program.PumpUntilIdle();
             }},
        };
    }

    std::vector<std::vector<double>> valuesUnderDialog;
    std::vector<std::string> printed;
};

} // namespace

// The page shows and prints the run now on the disk, by every road back to
// it: its values and the texts it draws and prints are those the report
// shows when it is opened on that run, and the page, the zoom and an unsaved
// change of the report's format stay.
TEST_F(RerunRoads, EveryRoadBackToAnOpenPageShowsAndPrintsTheRunNowOnTheDisk)
{
    const Shown ofFirst = Fresh(first), ofSecond = Fresh(second);
    ASSERT_FALSE(ofFirst.values.empty());
    ASSERT_NE(ofFirst.values, ofSecond.values);
    ASSERT_NE(ofFirst.drawn, ofSecond.drawn);
    ASSERT_NE(ofFirst.printed, ofSecond.printed);

    for (const Road& road : Roads()) {
        SCOPED_TRACE(road.name);
        // The page open on the first run, set up by the person.
        Replace(first);
        CReportView* view = ViewMonthlyLoads();
        ASSERT_NE(view, nullptr);
        CLumiraGraph* graph = SetUpPage();
        ASSERT_NE(graph, nullptr);
        ASSERT_EQ(Values(), ofFirst.values);
        const size_t boxes = program.MessageBoxesShown().size();
        valuesUnderDialog.clear();

        road.take([&] { Replace(second); });
        ASSERT_EQ(Page(), view);
        EXPECT_EQ(Values(), ofSecond.values) << "the values are the new run's";
        if (!valuesUnderDialog.empty()) {
            EXPECT_EQ(valuesUnderDialog, ofFirst.values) << "read again only once the dialog is closed";
        }
        view->DiscardPage();
        EXPECT_EQ(Texts(PaintedCalls()), ofSecond.drawn) << "the page draws the new run's";
        if (road.prints) {
            EXPECT_EQ(printed, ofSecond.printed) << "the print is the new run's";
        }
        EXPECT_EQ(view->currentPage, 1);
        EXPECT_EQ(view->zoomMode, CReportView::Zoom100);
        EXPECT_EQ(graph->m_graphType, 5);
        EXPECT_TRUE(Document()->IsModified());
        EXPECT_EQ(program.MessageBoxesShown().size(), boxes) << "no message on the way";

        program.AnswerMessageBox("Save Changes", IDNO);
        Command(ID_PAGE_RETURN);
    }
}

// With the results files as they were read, no road reads them again: a
// value the page holds stays as it is.
TEST_F(RerunRoads, NoRoadReadsThePageAgainWhileItsResultsFilesAreThoseItWasReadFrom)
{
    Replace(first);
    CReportView* view = ViewMonthlyLoads();
    ASSERT_NE(view, nullptr);
    DataRequest& request = Document()->m_pages[1]->m_objects[1]->m_request;
    ASSERT_NE(request.values, nullptr);
    constexpr double Marked = 123456.5;
    for (const Road& road : Roads()) {
        SCOPED_TRACE(road.name);
        request.values[0] = Marked;
        road.take([] {});
        EXPECT_EQ(request.values[0], Marked) << "not read again";
        EXPECT_EQ(Page(), view);
    }
    EXPECT_TRUE(program.MessageBoxesShown().empty()) << program.MessageBoxesShown()[0].text;
}

// A run that leaves no results file the page reads (it failed before it
// wrote one, or the files were removed): the page says so once and shows
// none of the old run's values.
TEST_F(RerunResults, AResultsFileGoneSinceThePageWasReadIsSaidOnceAndNothingOldIsShown)
{
    Replace(first);
    CReportView* view = ViewMonthlyLoads();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(dosfs::Remove("C:\\VELORA\\PROJECTS\\SAMPLE\\SAMPLE.LRP"), 0);
    program.AnswerMessageBox("One or more results files are unavailable.", IDOK);
    frame->PostMessage(WM_NAVIGATE, 0, 0);
    program.PumpUntilIdle();
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(Document()->m_nDataMissing, 1);
    for (const auto& values : Values())
        EXPECT_TRUE(values.empty()) << "no old value is shown";
    // Told once: the next road finds the files as they were last looked at.
    frame->PostMessage(WM_NAVIGATE, 0, 0);
    program.PumpUntilIdle();
    EXPECT_EQ(program.MessageBoxesShown().size(), 1u);

    // The next run's files are read again.
    Replace(second);
    frame->PostMessage(WM_NAVIGATE, 0, 0);
    program.PumpUntilIdle();
    EXPECT_EQ(Document()->m_nDataMissing, 0);
    EXPECT_EQ(Page(), view);
}

// The report list's lines of the selected report's results files say
// whether each file is there as a run has left it, when the viewer comes
// forward, each drawn over what its line said before.
TEST_F(RerunResults, TheReportListsResultsLinesAreThoseOfTheRunNowOnTheDisk)
{
    const std::string line = "Non-Hrly Loads:   c:\\velora\\projects\\sample\\sample.lrp";
    CMainView* list = SelectMonthlyLoads();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::string(list->ResultsLine(0)), line);
    auto removeResults = [this] {
        for (const auto& [name, bytes] : first)
            ASSERT_EQ(dosfs::Remove("C:\\VELORA\\PROJECTS\\SAMPLE\\" + name), 0) << name;
    };
    // What the list shows then is what a paint of the whole list draws.
    auto pixels = [&] {
        CRect box;
        list->GetWindowRect(&box);
        return program.PixelsIn(box);
    };
    ActivatedAgain(removeResults);
    EXPECT_EQ(std::string(list->ResultsLine(0)), "Non-Hrly Loads:   (Not Available)");
    auto shown = pixels();
    Paint(list);
    EXPECT_TRUE(shown == pixels()) << "nothing of the old line is left";
    ActivatedAgain([this] { Replace(first); });
    EXPECT_EQ(std::string(list->ResultsLine(0)), line);
    shown = pixels();
    Paint(list);
    EXPECT_TRUE(shown == pixels());
}
