// The report page over the results of a real run of the sample project, as
// a new user meets it: View Report on a shipped report, paging, printing
// the page shown into a PDF, the print preview, the zooms, Black + White,
// Copy and Return; and the bad input the view must survive.
#include "lumirahost.h"

#include "base/graphkitcalls.h"
#include "draw/textitems.h"
#include "files/nonhourly.h"
#include "files/resultslists.h"
#include "report/lumiradoc.h"
#include "report/namecheck.h"
#include "reportdrive.h"
#include "reportgen/shippedreports.h"
#include "res/lumiraids.h"
#include "samplerun.h"
#include "sheets/formatsheets.h"
#include "sheets/graphpages.h"
#include "shell/mainview.h"
#include "shell/reportview.h"

#include "classlib/preview.h"
#include "harness/hostprograms.h"
#include "harness/scratch.h"
#include "resultsformat/results.h"
#include "win/clipboard.h"
#include "win/commdlg.h"
#include "win/filesystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The pages of a PDF file, each as its media box's width and height.
std::vector<std::pair<double, double>> MediaBoxes(const std::string& pdf)
{
    std::vector<std::pair<double, double>> boxes;
    for (size_t at = pdf.find("/MediaBox"); at != std::string::npos; at = pdf.find("/MediaBox", at + 9)) {
        double left = 0, bottom = 0, width = 0, height = 0;
        if (std::sscanf(pdf.c_str() + at, "/MediaBox [ %lf %lf %lf %lf", &left, &bottom, &width, &height) ==
            4)
            boxes.emplace_back(width - left, height - bottom);
    }
    return boxes;
}

// A text of a kit page's drawing: where it stands (page units, y upwards)
// and how it is aligned there.
struct PlacedText {
    std::string text;
    int x = 0, y = 0;
    UINT align = 0;
};

int ReadText(HDC, HANDLETABLE*, METARECORD* record, int, LPARAM data)
{
    auto& texts = *reinterpret_cast<std::vector<PlacedText>*>(data);
    static UINT align = 0;
    const WORD* p = record->rdParm;
    if (record->rdFunction == META_SETTEXTALIGN) {
        align = p[0];
    } else if (record->rdFunction == META_TEXTOUT) {
        const int length = static_cast<int16_t>(p[0]);
        const int after = 1 + (length + 1) / 2;
        texts.push_back({std::string(reinterpret_cast<const char*>(p + 1), static_cast<size_t>(length)),
                         static_cast<int16_t>(p[after + 1]), static_cast<int16_t>(p[after]), align});
    }
    return 1;
}

// The texts of the kit's current page.
std::vector<PlacedText> PageTexts()
{
    std::vector<PlacedText> texts;
    HMETAFILE metafile = GraphKit::TakeDrawing(0);
    HDC dc = CreateCompatibleDC(HDC());
    EnumMetaFile(dc, metafile, ReadText, reinterpret_cast<LPARAM>(&texts));
    DeleteDC(dc);
    DeleteMetaFile(metafile);
    return texts;
}

// The words of a PDF file's first page as a reader finds them, each with
// its box (points, y downwards), and the page's width and height.
struct PdfWord {
    std::string text;
    double left, top, right, bottom;
};
std::vector<PdfWord> PdfWords(const std::string& hostPath, double& width, double& height)
{
    const harness::ProgramRun run =
        harness::RunToEnd("/usr/bin/pdftotext", {"-bbox", "-l", "1", hostPath, "-"});
    std::vector<PdfWord> words;
    std::sscanf(run.output.c_str() + std::min(run.output.find("<page "), run.output.size()),
                "<page width=\"%lf\" height=\"%lf\"", &width, &height);
    for (size_t at = run.output.find("<word "); at != std::string::npos;
         at = run.output.find("<word ", at + 1)) {
        PdfWord word{};
        int end = 0;
        if (std::sscanf(run.output.c_str() + at,
                        "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%n", &word.left, &word.top,
                        &word.right, &word.bottom, &end) == 4 &&
            end > 0) {
            const size_t from = at + static_cast<size_t>(end);
            word.text = run.output.substr(from, run.output.find('<', from) - from);
            words.push_back(word);
        }
    }
    return words;
}

class ReportView : public LumiraHost {
protected:
    void SetUp() override
    {
        LumiraHost::SetUp();
        driveC = program.Drives().DriveC();
        const std::string failed = samplerun::Run();
        ASSERT_EQ(failed, "") << "the sample's run";
        samplerun::ChooseSample(driveC);
        StartPrintingIntoPdf();
        ASSERT_NE(List(), nullptr);
    }
    void TearDown() override
    {
        GraphKit::SetCallLog(nullptr);
        LumiraHost::TearDown();
    }

    // The report list; a new one each time the list comes back.
    CMainView* List() const { return dynamic_cast<CMainView*>(frame->GetActiveView()); }
    void Select(const char* name)
    {
        CMainView* list = List();
        ASSERT_NE(list, nullptr);
        CHelpListBox& reports = list->ReportList();
        int found = -1;
        for (int i = 0; i < reports.GetCount(); ++i) {
            CString text;
            reports.GetText(i, text);
            if (text == name)
                found = i;
        }
        ASSERT_GE(found, 0) << name;
        reports.SetCurSel(found);
        list->SendMessage(WM_COMMAND, IDC_REPORT_LIST, MAKELPARAM(reports.m_hWnd.value(), LBN_SELCHANGE));
        Paint(list);
    }
    // View Report on a report of the list; the page view shown, or null.
    CReportView* View(const char* name)
    {
        Select(name);
        Command(ID_VIEW_REPORT);
        auto* view = dynamic_cast<CReportView*>(frame->GetActiveView());
        if (view)
            Paint(view);
        return view;
    }
    CLumiraDoc* Document() const { return dynamic_cast<CLumiraDoc*>(frame->GetActiveDocument()); }
    std::string Host(const char* dosPath) const { return dosfs::HostPath(dosPath); }
    // Every file of the reports and the sample's folder with its bytes.
    std::map<std::string, std::string> Snapshot() const
    {
        std::map<std::string, std::string> files;
        for (const char* folder : {"VELORA/REPORTS", "VELORA/PROJECTS/SAMPLE"})
            for (const auto& entry : fs::directory_iterator(driveC + "/" + folder))
                files[entry.path().string()] = harness::ReadHostFile(entry.path().string());
        return files;
    }
    // The palette entries (index, red, green, blue) the kit was given.
    static std::vector<std::vector<double>> Palette(const std::vector<KitCall>& calls)
    {
        std::vector<std::vector<double>> entries;
        for (const KitCall& call : calls)
            if (call.entry == graphkit::entry::SetPaletteEntry)
                entries.push_back(call.numbers);
        return entries;
    }
    static bool Drew(const std::vector<KitCall>& calls, const char* text)
    {
        return std::any_of(calls.begin(), calls.end(), [&](const KitCall& call) {
            return std::find(call.texts.begin(), call.texts.end(), text) != call.texts.end();
        });
    }

    std::string driveC;
};

} // namespace

TEST_F(ReportView, TheSampleRunsMonthlyLoadsAreViewedPagedPrintedPreviewedCopiedAndLeft)
{
    const auto before = Snapshot();
    CReportView* view = View("Monthly Loads");
    ASSERT_NE(view, nullptr) << (program.MessageBoxesShown().empty() ? ""
                                                                     : program.MessageBoxesShown()[0].text);
    CLumiraDoc* document = Document();
    ASSERT_EQ(document->m_pages.GetSize(), 2);
    EXPECT_EQ(document->m_nDataMissing, 0);
    EXPECT_EQ(view->currentPage, 0);
    EXPECT_EQ(view->zoomMode, CReportView::ZoomWholePage);
    EXPECT_GE(view->kitPage, 0);
    EXPECT_EQ(view->pageDrawn, 1);

    // The graph and the table show the run's monthly energy of the building.
    const resultsformat::ResultsFile report =
        resultsformat::ReadResultsFile(Host("C:\\VELORA\\PROJECTS\\SAMPLE\\SAMPLE.LRP"));
    auto record = [&](int16_t item) {
        for (const auto& r : report.records)
            if (r.key[0] == 1 && r.key[1] == item && r.componentName.empty())
                return r.values;
        return std::vector<double>{};
    };
    for (int object = 0; object < 2; ++object) {
        const DataRequest& request = document->m_pages[0]->m_objects[object]->m_request;
        ASSERT_NE(request.values, nullptr);
        EXPECT_EQ(request.status, 1) << "filled";
        for (int item = 1; item <= 2; ++item) {
            std::vector<double> shown;
            for (int month = 0; month < 12; ++month)
                shown.push_back(hourlux::SeriesValue(request, item - 1, month));
            EXPECT_EQ(shown, record(static_cast<int16_t>(item))) << "object " << object << ", item " << item;
        }
    }

    // Paging: on to page 2, drawn anew, where ">>>" beeps.
    std::vector<KitCall> calls;
    GraphKit::SetCallLog(&calls);
    Command(ID_PAGE_NEXT);
    Paint(view);
    GraphKit::SetCallLog(nullptr);
    EXPECT_EQ(view->currentPage, 1);
    EXPECT_TRUE(Drew(calls, "Monthly Peak Heating and Cooling Loads"));
    const int beeps = messagebox::BeepCount();
    view->OnNextPage();
    EXPECT_EQ(view->currentPage, 1);
    EXPECT_EQ(messagebox::BeepCount(), beeps + 1);

    // Print with "Current Page": page 2 alone, in the report's paper and
    // orientation (Letter, landscape), and page 2 shown again after.
    calls.clear();
    GraphKit::SetCallLog(&calls);
    std::string choice;
    program.WhenWindowAppears("Print", [&](HWND dialog) {
        char text[32] = "";
        GetDlgItemText(dialog, rad2, text, sizeof text);
        choice = text;
        CheckRadioButton(dialog, rad1, rad3, rad2);
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    Command(ID_PAGE_PRINT);
    GraphKit::SetCallLog(nullptr);
    EXPECT_EQ(choice, "C&urrent Page");
    const auto pages = MediaBoxes(harness::ReadHostFile(Host("C:\\PAGE.PDF")));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].first, 792, 0.5);
    EXPECT_NEAR(pages[0].second, 612, 0.5);
    EXPECT_TRUE(Drew(calls, "Monthly Peak Heating and Cooling Loads"));
    EXPECT_FALSE(Drew(calls, "Monthly Heating and Cooling Energy"));
    // The PDF holds the page's text as text, for searching and copying.
    const auto text = harness::PdfPagesText(Host("C:\\PAGE.PDF"));
    ASSERT_EQ(text.size(), 1u);
    EXPECT_NE(text[0].find("Monthly Peak Heating and Cooling Loads"), std::string::npos) << text[0];
    EXPECT_EQ(view->currentPage, 1);
    // The report prints in black and white: greys on paper.
    ASSERT_FALSE(Palette(calls).empty());
    EXPECT_EQ(Palette(calls)[1], (std::vector<double>{1, 31, 31, 31}));

    // The preview starts at the page shown, pages back and zooms.
    Command(ID_FILE_PRINT_PREVIEW);
    auto* preview = dynamic_cast<CPreviewView*>(frame->GetActiveView());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->m_nCurrentPage, 2u);
    preview->OnPrevPage();
    EXPECT_EQ(preview->m_nCurrentPage, 1u);
    preview->OnZoomIn();
    EXPECT_NE(preview->m_nZoomState, CPreviewView::ZOOM_OUT);
    Paint(preview);
    preview->OnPreviewClose();
    program.PumpUntilIdle();
    ASSERT_EQ(frame->GetActiveView(), view);
    EXPECT_EQ(view->currentPage, 1);

    // Black + White on the screen: greys; colours again after.
    Paint(view);
    GraphKit::SetCallLog(&calls);
    calls.clear();
    Command(ID_VIEW_BW);
    Paint(view);
    ASSERT_GE(Palette(calls).size(), 16u);
    EXPECT_EQ(Palette(calls)[12], (std::vector<double>{12, 143, 143, 143}));
    calls.clear();
    Command(ID_VIEW_BW);
    Paint(view);
    GraphKit::SetCallLog(nullptr);
    ASSERT_GE(Palette(calls).size(), 16u);
    EXPECT_EQ(Palette(calls)[12], (std::vector<double>{12, 255, 0, 0}));

    // Copy: the page's metafile on the clipboard.
    Command(ID_EDIT_COPY);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));

    // Return asks to save the changed report; No leaves the file as it was.
    EXPECT_FALSE(document->IsModified());
    Command(ID_FILE_PRINT_BW);
    EXPECT_TRUE(document->IsModified());
    program.AnswerMessageBox("Save Changes", IDNO);
    Command(ID_PAGE_RETURN);
    EXPECT_NE(dynamic_cast<CMainView*>(frame->GetActiveView()), nullptr);
    EXPECT_EQ(Document()->m_pages.GetSize(), 0) << "a new empty report";
    auto after = Snapshot();
    EXPECT_EQ(after, before) << "nothing was written";
}

// Return brings the report list back laid out as it was first shown: the
// list and the file choices place themselves once, in text units, and the
// initial update that follows Return's File New leaves them where they are.
TEST_F(ReportView, ReturnBringsTheListBackWithItsControlsWhereTheyWereAtTheFirstShow)
{
    auto places = [this] {
        std::map<int, std::vector<int>> rects;
        CMainView* list = List();
        for (HWND child = ::GetWindow(list->m_hWnd, GW_CHILD); child;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            CRect r;
            ::GetWindowRect(child, &r);
            list->ScreenToClient(&r);
            rects[::GetDlgCtrlID(child)] = {r.left, r.top, r.right, r.bottom};
        }
        return rects;
    };
    Select("Monthly Loads");
    const auto first = places();
    ASSERT_TRUE(first.count(IDC_REPORT_LIST));
    ASSERT_TRUE(first.count(IDC_FILE_CHOICE_FIRST));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NE(View("Monthly Loads"), nullptr);
        Command(ID_PAGE_RETURN);
        ASSERT_NE(List(), nullptr);
        Paint(List());
        Select("Monthly Loads");
        EXPECT_EQ(places(), first);
    }
}

TEST_F(ReportView, EveryShippedReportShowsTheRunsValuesWithoutAQuestion)
{
    for (const char* name : {"Monthly Loads", "Peak Week Loads", "Weather Day", "Space Loads"}) {
        SCOPED_TRACE(name);
        CReportView* view = View(name);
        ASSERT_NE(view, nullptr);
        CLumiraDoc* document = Document();
        EXPECT_EQ(document->m_nDataMissing, 0);
        document->ForEachObject([](CLumiraObject& object) {
            const DataRequest& request = object.m_request;
            ASSERT_NE(request.values, nullptr);
            const double* begin = request.values;
            const double* end = begin + request.pointsPerSeries * request.assignedSeries;
            EXPECT_EQ(std::count(begin, end, hourlux::MissingValue), 0) << object.m_strName;
            EXPECT_TRUE(std::any_of(begin, end, [](double v) { return v != 0.0; })) << object.m_strName;
        });
        Command(ID_PAGE_RETURN);
    }
    EXPECT_TRUE(program.MessageBoxesShown().empty()) << program.MessageBoxesShown()[0].text;
}

// A quantity reads the same in every table of a shipped report: the numbers
// of every column of one unit have one count of decimals. Peak loads are
// never summed or averaged into a total and their bars stand side by side.
TEST_F(ReportView, EveryShippedTableShowsAQuantityOneWayAndNoSumOfPeaks)
{
    auto decimalsOf = [](const std::string& drawn) {
        const size_t first = drawn.find_first_not_of(' ');
        if (first == std::string::npos)
            return -1;
        const std::string text = drawn.substr(first);
        char* end = nullptr;
        std::strtod(text.c_str(), &end);
        if (end != text.c_str() + text.size())
            return -1; // not a number
        const size_t point = text.find('.');
        return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
    };
    for (const char* name : {"Monthly Loads", "Space Loads"}) {
        SCOPED_TRACE(name);
        // The calls that draw each page, from its first showing.
        std::vector<KitCall> calls;
        GraphKit::SetCallLog(&calls);
        CReportView* view = View(name);
        GraphKit::SetCallLog(nullptr);
        ASSERT_NE(view, nullptr);
        CLumiraDoc* document = Document();
        std::map<std::string, std::set<int>> decimalsOfUnit;
        const int pages = document->m_pages.GetSize();
        for (int page = 0; page < pages; ++page) {
            SCOPED_TRACE(page + 1);
            // The page's one table draws its numbers right-aligned at the
            // right edge of their column.
            std::map<double, std::set<int>> decimalsAt;
            for (const KitCall& call : calls)
                if (call.entry == graphkit::entry::Text && !call.texts.empty() && !call.numbers.empty())
                    if (const int decimals = decimalsOf(call.texts[0]); decimals >= 0)
                        decimalsAt[call.numbers[0]].insert(decimals);
            CLumiraPage& shown = *document->m_pages[view->currentPage];
            for (int k = 0; k < shown.m_objects.GetSize(); ++k) {
                CLumiraObject* object = shown.m_objects[k];
                std::vector<std::string> units;
                for (const SeriesSpec& spec : object->m_request.series)
                    if (spec.slot >= 0 && &spec != &object->m_request.series[hourlux::KeyRow]) {
                        CNHLDat* catalogue =
                            GetNHLDatByExtension(ResultsFiles[static_cast<size_t>(spec.slot)]->fileName);
                        ASSERT_NE(catalogue, nullptr);
                        const CNHLItem* item = FindNHLItem(&catalogue->m_categories, &spec);
                        ASSERT_NE(item, nullptr)
                            << object->m_strName << " row " << (&spec - object->m_request.series);
                        units.emplace_back(item->m_strText);
                    }
                const bool peaks = std::find(units.begin(), units.end(), "kW") != units.end();
                if (auto* table = dynamic_cast<CLumiraTable*>(object)) {
                    ASSERT_EQ(decimalsAt.size(), units.size()) << "a column of numbers per series";
                    auto column = decimalsAt.begin();
                    for (const std::string& unit : units) {
                        const std::set<int>& drawn = (column++)->second;
                        decimalsOfUnit[unit].insert(drawn.begin(), drawn.end());
                    }
                    if (peaks && table->m_showGrandTotal) {
                        EXPECT_GE(table->m_grandTotalKind, 2) << "peaks summed or averaged";
                    }
                } else if (auto* graph = dynamic_cast<CLumiraGraph*>(object); graph && peaks) {
                    EXPECT_EQ(graph->m_graphStyle & 2, 0) << "peaks stacked";
                }
            }
            if (page + 1 < pages) {
                calls.clear();
                GraphKit::SetCallLog(&calls);
                Command(ID_PAGE_NEXT);
                Paint(view);
                GraphKit::SetCallLog(nullptr);
            }
        }
        for (const auto& [unit, decimals] : decimalsOfUnit)
            EXPECT_EQ(decimals.size(), 1u) << unit;
        Command(ID_PAGE_RETURN);
    }
}

// Peak Week Loads shows every series over one week, the run's week (Sunday
// to Saturday) of the largest total load, and names its days in the page's
// title and along the X axis.
TEST_F(ReportView, PeakWeekShowsTheRunsPeakWeekAndNamesItsDays)
{
    CReportView* view = View("Peak Week Loads");
    ASSERT_NE(view, nullptr);
    CLumiraDoc* document = Document();
    const resultsformat::ResultsFile loads =
        resultsformat::ReadResultsFile(Host("C:\\VELORA\\PROJECTS\\SAMPLE\\SAMPLE.LIN"));
    auto year = [&](int16_t variable) -> const std::vector<float>* {
        for (const auto& entry : loads.entries)
            if (entry.reportNumber == 1 && entry.variableNumber == variable && entry.nameIndex < 0)
                return &entry.values;
        return nullptr;
    };
    const std::vector<float>* total = year(1);
    ASSERT_NE(total, nullptr);
    int peak = -1;
    double largest = 0;
    for (int day = 0; day + 7 <= 365; ++day) {
        if ((loads.header.jan1Weekday + day) % 7 != 0)
            continue; // weeks begin on Sunday
        double sum = 0;
        for (int hour = day * 24; hour < (day + 7) * 24; ++hour)
            sum += (*total)[static_cast<size_t>(hour)];
        if (peak < 0 || sum > largest) {
            peak = day;
            largest = sum;
        }
    }
    ASSERT_GE(peak, 0);

    auto& graph = *static_cast<CLumiraGraph*>(document->m_pages[0]->m_objects[0]);
    const DataRequest& request = graph.m_request;
    ASSERT_EQ(request.pointsPerSeries, 168);
    for (int row = 0; row < request.assignedSeries; ++row) {
        const std::vector<float>* values = year(request.series[row].variableNumber);
        ASSERT_NE(values, nullptr);
        for (int hour = 0; hour < 168; ++hour)
            ASSERT_NEAR(hourlux::SeriesValue(request, row, hour),
                        (*values)[static_cast<size_t>(peak * 24 + hour)], 1e-3)
                << "series " << row + 1 << ", hour " << hour;
    }

    // The days by their dates.
    static const char* const months[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    auto date = [&](int day) {
        int month = 0;
        while (day >= lengths[month])
            day -= lengths[month++];
        return std::pair<std::string, int>(months[month], day + 1);
    };
    const auto [firstMonth, first] = date(peak);
    const auto [lastMonth, last] = date(peak + 6);
    const std::string title = static_cast<const char*>(document->m_pages[0]->m_title2.text);
    EXPECT_NE(title.find("Sunday, " + firstMonth + " " + std::to_string(first)), std::string::npos) << title;
    EXPECT_NE(title.find("Saturday, " + lastMonth + " " + std::to_string(last)), std::string::npos) << title;
    ASSERT_EQ(graph.m_xLabels.labels.size(), 7u);
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(std::string(graph.m_xLabels.labels[static_cast<size_t>(day)]).substr(4),
                  std::to_string(date(peak + day).second));
}

TEST_F(ReportView, TheShippedReportsAreTheGeneratorsOwn)
{
    for (ShippedReport& report : MakeShippedReports()) {
        ASSERT_TRUE(report.document->OnSaveDocument("C:\\WRITTEN.RPT"));
        EXPECT_EQ(
            harness::ReadHostFile(Host("C:\\WRITTEN.RPT")),
            harness::ReadHostFile(std::string(harness::SourceTree()) + "/data/REPORTS/" + report.fileName))
            << report.fileName << ": run lumira_reportgen <repository>/data/REPORTS";
    }
}

TEST_F(ReportView, ZoomGivesThePapersSizeAtTheScreensResolution)
{
    CReportView* view = View("Monthly Loads");
    ASSERT_NE(view, nullptr);
    CLumiraDoc* document = Document();
    CClientDC dc(view);
    ASSERT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
    // A letter page upright.
    document->m_nPageWidth = 850;
    document->m_nPageHeight = 1100;
    struct Case {
        int16_t mode;
        CSize size;
    };
    const Case cases[] = {
        {CReportView::Zoom200, CSize(1632, 2112)},
        {CReportView::Zoom100, CSize(816, 1056)},
        {CReportView::Zoom75, CSize(612, 792)},
        {-3, CSize(1632, 2112)},   // below 0: 200 %
        {9, view->GetTotalSize()}, // above 4: whole page
    };
    for (const Case& c : cases) {
        view->SetZoom(c.mode);
        if (c.mode == 9)
            EXPECT_EQ(view->zoomMode, CReportView::ZoomWholePage);
        else
            EXPECT_EQ(view->GetTotalSize(), c.size) << c.mode;
    }
    // Page width: the screen's width less a scroll bar, 96 % of it.
    view->SetZoom(CReportView::ZoomPageWidth);
    const double across = GetSystemMetrics(SM_CXFULLSCREEN) - GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_NEAR(view->GetZoomFactor(&dc), across * 0.96 / 816, 1e-9);
    EXPECT_NEAR(view->GetTotalSize().cx, across * 0.96, 1.0);
    // Whole page: the page fits the screen's width and the room under the
    // caption, menu and bars, filling one of them.
    view->SetZoom(CReportView::ZoomWholePage);
    const double room = GetSystemMetrics(SM_CYFULLSCREEN) - GetSystemMetrics(SM_CYCAPTION) -
                        GetSystemMetrics(SM_CYMENU) - frame->GetVisibleBarsHeight();
    const double zoom = view->GetZoomFactor(&dc);
    EXPECT_NEAR(zoom, std::min(GetSystemMetrics(SM_CXFULLSCREEN) * 0.96 / 816, room * 0.95 / 1056), 1e-9);
    // Printing draws at the paper's own size; paper without a size has no zoom.
    dc.m_bPrinting = TRUE;
    EXPECT_EQ(view->GetZoomFactor(&dc), 1.0);
    dc.m_bPrinting = FALSE;
    document->m_nPageWidth = document->m_nPageHeight = 0;
    EXPECT_EQ(view->GetZoomFactor(&dc), 0.0);
    view->SetZoom(CReportView::ZoomPageWidth);
    EXPECT_EQ(view->GetZoomFactor(&dc), 0.0);
}

TEST_F(ReportView, BadInputIsToldAndLosesNothing)
{
    const auto before = Snapshot();
    // A results file missing: nothing is opened.
    const std::string lrp = Host("C:\\VELORA\\PROJECTS\\SAMPLE\\SAMPLE.LRP");
    const std::string kept = harness::ReadHostFile(lrp);
    fs::remove(lrp);
    program.AnswerMessageBox("One or more results files are unavailable.", IDOK);
    EXPECT_EQ(View("Monthly Loads"), nullptr);
    EXPECT_NE(List(), nullptr);

    // A results file the library refuses: every file closed, the list as it was.
    reportdrive::WriteFile(lrp, "not a results file");
    CMainView* list = List();
    Paint(list);
    const int selected = list->ReportList().GetCurSel();
    program.AnswerMessageBox("Unexpected Error Occured", IDOK);
    EXPECT_EQ(View("Monthly Loads"), nullptr);
    EXPECT_EQ(frame->GetActiveView(), list);
    EXPECT_EQ(list->ReportList().GetCurSel(), selected);
    EXPECT_EQ(CountResultsFiles(), 0);
    EXPECT_EQ(Document()->m_pages.GetSize(), 0);
    reportdrive::WriteFile(lrp, kept);

    // Paging beyond either end beeps.
    CReportView* view = View("Monthly Loads");
    ASSERT_NE(view, nullptr);
    const int beeps = messagebox::BeepCount();
    view->OnPrevPage();
    EXPECT_EQ(view->currentPage, 0);
    EXPECT_EQ(messagebox::BeepCount(), beeps + 1);

    // A page repeated from another cannot be edited.
    EXPECT_TRUE(view->CanEditPage());
    Document()->m_pages[0]->m_isDuplicate = 1;
    program.AnswerMessageBox("will get propogated to this page.", IDOK);
    EXPECT_FALSE(view->CanEditPage());
    Document()->m_pages[0]->m_isDuplicate = 0;

    // Paper without a size: told, and no kit page.
    Document()->m_nPageWidth = 0;
    view->DiscardPage();
    program.AnswerMessageBox("Invalid page sizes.", IDOK);
    Paint(view);
    EXPECT_EQ(view->kitPage, -1);

    Command(ID_PAGE_RETURN);
    EXPECT_EQ(Snapshot(), before) << "nothing was written";
}

// Format Graphs ▸ Styles ▸ "Pie Chart - 2D" (or "- 3D") on Monthly Loads:
// the month labels stand around the pie beside their months' slices,
// inside the graph's box on the screen's page and on paper, never in a row
// past it.
TEST_F(ReportView, APieOfMonthlyLoadsKeepsItsMonthsBesideTheirSlicesOnThePage)
{
    CReportView* view = View("Monthly Loads");
    ASSERT_NE(view, nullptr);
    const std::set<std::string> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    struct Case {
        const char* type;
        int16_t number;
        const char* picture;
    };
    for (const Case& c : {Case{"Pie Chart - 2D", 9, "pie-monthly-loads.png"},
                          Case{"Pie Chart - 3D", 10, "pie3d-monthly-loads.png"}}) {
        SCOPED_TRACE(c.type);
        program.WhenWindowAppears("Format Graphs", [&c](HWND window) {
            auto* sheet = dynamic_cast<CFormatGraphsSheet*>(CWnd::FromHandlePermanent(window));
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(sheet->SetActivePage(&sheet->m_stylesPage));
            CGraphStylesPage& styles = sheet->m_stylesPage;
            styles.m_typeBox.SetCurSel(styles.m_typeBox.FindStringExact(-1, c.type));
            styles.SendMessage(WM_COMMAND, IDC_GRAPH_TYPE,
                               MAKELPARAM(styles.m_typeBox.m_hWnd.value(), CBN_SELCHANGE));
            sheet->PostMessage(WM_COMMAND, IDOK);
        });
        Command(ID_FORMAT_GRAPHS);
        Paint(view);
        auto* graph = dynamic_cast<CLumiraGraph*>(Document()->m_pages[0]->m_objects[0]);
        ASSERT_NE(graph, nullptr);
        ASSERT_EQ(graph->GetGraphType(), c.number);
        EXPECT_TRUE(program.Snapshot(c.picture));

        // On the screen's page: the month labels within the graph's box
        // (the table's row labels below it are months too).
        GraphKit::SelectViewport(view->kitPage, 1);
        ApplyFontToGraph(graph->m_xLabels.font);
        const double X = GraphKit::PageWidth(), Y = GraphKit::PageHeight();
        const double left = graph->m_x * X, right = (graph->m_x + graph->m_width) * X;
        const double bottom = graph->m_y * Y, top = (graph->m_y + graph->m_height) * Y;
        std::set<int> heights;
        int labels = 0;
        for (const PlacedText& text : PageTexts()) {
            if (!months.count(text.text) || text.y < bottom || text.y > top)
                continue;
            SCOPED_TRACE(text.text);
            ++labels;
            heights.insert(text.y);
            const double width = GraphKit::TextWidth(graph->m_xLabels.font.textKind, 0, text.text.c_str());
            const double height = GraphKit::TextHeight(graph->m_xLabels.font.textKind, 0, text.text.c_str());
            const double from = (text.align & TA_RIGHT) ? text.x - width : text.x;
            EXPECT_GE(from, left - 1);
            EXPECT_LE(from + width, right + 1);
            EXPECT_LE(text.y + height, top + 1);
        }
        EXPECT_EQ(labels, 12);
        EXPECT_GE(heights.size(), 6u) << "around the pie, not in a row";

        // On paper: every month of the pie within the page, around the pie.
        program.WhenWindowAppears("Print", [](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDOK, 0); });
        Command(ID_PAGE_PRINT);
        double paperWidth = 0, paperHeight = 0;
        const std::vector<PdfWord> words = PdfWords(Host("C:\\PAGE.PDF"), paperWidth, paperHeight);
        ASSERT_GT(paperWidth, 0);
        std::set<int> lines;
        labels = 0;
        for (const PdfWord& word : words) {
            // The graph takes the page's upper half, the table its lower.
            if (!months.count(word.text) || word.bottom > paperHeight * 0.55)
                continue;
            SCOPED_TRACE(word.text);
            ++labels;
            lines.insert(static_cast<int>(word.top));
            EXPECT_GE(word.left, 0);
            EXPECT_LE(word.right, paperWidth);
        }
        EXPECT_EQ(labels, 12);
        EXPECT_GE(lines.size(), 6u) << "around the pie, not in a row";
    }
    EXPECT_TRUE(program.MessageBoxesShown().empty());
    program.AnswerMessageBox("Save Changes", IDNO);
}

TEST_F(ReportView, PrintReportPrintsEveryPageAtOnceAndComesBackToTheList)
{
    Select("Monthly Loads");
    Command(ID_PRINT_REPORT);
    const auto pages = MediaBoxes(harness::ReadHostFile(Host("C:\\PAGE.PDF")));
    EXPECT_EQ(pages.size(), 2u) << "no dialog: the whole report";
    EXPECT_NE(List(), nullptr);
    EXPECT_EQ(CountResultsFiles(), 1) << "the report's files stay open until another is viewed";
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

TEST_F(ReportView, SaveNamesTheReportAndWritesItIntoTheReportFolder)
{
    CReportView* view = View("Weather Day");
    ASSERT_NE(view, nullptr);
    // Print Setup: portrait paper is the report's now, and a change.
    program.WhenWindowAppears("Print Setup", [](HWND dialog) {
        CheckRadioButton(dialog, rad1, rad2, rad1);
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    Command(ID_FILE_PRINT_SETUP);
    CLumiraDoc* document = Document();
    EXPECT_EQ(document->m_nOrientation, DMORIENT_PORTRAIT);
    EXPECT_GT(document->m_nPageHeight, document->m_nPageWidth) << "upright";
    EXPECT_TRUE(document->IsModified());

    // Cancel in Edit Report saves nothing.
    const auto before = Snapshot();
    program.WhenWindowAppears("Edit Report",
                              [](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
    Command(ID_FILE_SAVE);
    EXPECT_EQ(Snapshot(), before);

    program.WhenWindowAppears("Edit Report", [](HWND dialog) {
        SetDlgItemText(dialog, IDC_REPORT_NAME, "My Weather Day");
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    program.WhenWindowAppears("Save As", [&](HWND) { program.TypeText("C:\\VELORA\\REPORTS\\MINE.RPT\n"); });
    Command(ID_FILE_SAVE);
    EXPECT_FALSE(document->IsModified());
    const std::string saved = harness::ReadHostFile(Host("C:\\VELORA\\REPORTS\\MINE.RPT"));
    EXPECT_NE(saved.find("\"My Weather Day\""), std::string::npos);
    EXPECT_STRCASEEQ(GetExchangeString("SelectedReport", "FileName"), "C:\\VELORA\\REPORTS\\MINE.RPT");
    EXPECT_EQ(harness::ReadHostFile(Host("C:\\VELORA\\REPORTS\\WEATHER.RPT")),
              harness::ReadHostFile(std::string(harness::SourceTree()) + "/data/REPORTS/WEATHER.RPT"))
        << "the shipped report stays as it was";
}

// Save As cancelled at its file step gives back what Edit Report took: the
// report keeps its name and descriptions, Edit Report shows them again, and
// nothing is written.
TEST_F(ReportView, SaveAsCancelledAtItsFileStepGivesBackTheNameAndDescriptions)
{
    ASSERT_NE(View("Monthly Loads"), nullptr);
    CLumiraDoc* document = Document();
    const std::string name = document->m_header.Name.str(), first = document->m_header.Description[0].str();
    const auto before = Snapshot();
    program.WhenWindowAppears("Edit Report", [](HWND dialog) {
        SetDlgItemText(dialog, IDC_REPORT_NAME, "My monthly");
        SetDlgItemText(dialog, IDC_REPORT_DESCRIPTION1, "Typed before the file was chosen");
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    bool asked = false;
    program.WhenWindowAppears("Save As", [&](HWND dialog) {
        asked = true;
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    Command(ID_FILE_SAVE_AS);
    EXPECT_TRUE(asked);
    EXPECT_EQ(document->m_header.Name.str(), name);
    EXPECT_EQ(document->m_header.Description[0].str(), first);
    EXPECT_EQ(Snapshot(), before) << "nothing was written";

    std::string shown;
    program.WhenWindowAppears("Edit Report", [&](HWND dialog) {
        char text[64] = "";
        GetDlgItemText(dialog, IDC_REPORT_NAME, text, sizeof text);
        shown = text;
        PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(shown, name);
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

TEST_F(ReportView, SpaceLoadsRepeatsItsSecondPageForEverySpaceOfTheRun)
{
    CReportView* view = View("Space Loads");
    ASSERT_NE(view, nullptr);
    CLumiraDoc* document = Document();
    const char* spaces[] = {"Open office ground", "Meeting room ground", "Open office first",
                            "Meeting room first"};
    ASSERT_EQ(document->m_pages.GetSize(), 5);
    const resultsformat::ResultsFile report =
        resultsformat::ReadResultsFile(Host("C:\\VELORA\\PROJECTS\\SAMPLE\\SAMPLE.LRP"));
    auto record = [&](int16_t item, const std::string& space) {
        for (const auto& r : report.records)
            if (r.key[0] == 1 && r.key[1] == item && r.componentName == space)
                return r.values;
        return std::vector<double>{};
    };
    for (int p = 1; p <= 4; ++p) {
        const CLumiraPage* page = document->m_pages[p];
        const std::string space = spaces[p - 1];
        SCOPED_TRACE(space);
        EXPECT_EQ(page->m_title1.text.str(), "Space Loads: " + space);
        EXPECT_EQ(page->m_isDuplicate, p > 1 ? 1 : 0);
        const DataRequest& request = page->m_objects[0]->m_request;
        for (int16_t item = 1; item <= 2; ++item) {
            std::vector<double> shown;
            for (int month = 0; month < 12; ++month)
                shown.push_back(hourlux::SeriesValue(request, item - 1, month));
            EXPECT_EQ(shown, record(item, space)) << "item " << item;
            EXPECT_FALSE(shown.empty());
        }
    }
    EXPECT_EQ(document->m_pages[1]->m_duplicateCount, 4);
    EXPECT_FALSE(document->IsModified());

    // Paging shows each space's page with its name.
    std::vector<KitCall> calls;
    GraphKit::SetCallLog(&calls);
    Command(ID_PAGE_NEXT);
    Command(ID_PAGE_NEXT);
    Paint(view);
    GraphKit::SetCallLog(nullptr);
    EXPECT_EQ(view->currentPage, 2);
    EXPECT_TRUE(Drew(calls, "Space Loads: Meeting room ground"));
    Command(ID_PAGE_RETURN);
    EXPECT_TRUE(program.MessageBoxesShown().empty()) << program.MessageBoxesShown()[0].text;
}

TEST_F(ReportView, ASpaceGoneFromTheRunIsReplacedOrTheReportStaysClosed)
{
    // The run of the sample without its last space: the key file lacks it.
    const std::string key = Host("C:\\VELORA\\PROJECTS\\SAMPLE\\SAMPLE.NHK");
    std::string bytes = harness::ReadHostFile(key);
    const std::string listed = "KEYOBJ,  2070,  \"Space\",  4\r\n";
    const size_t at = bytes.find(listed);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, listed.size(), "KEYOBJ,  2070,  \"Space\",  3\r\n");
    const std::string gone = "      \"Meeting room first\"\r\n";
    ASSERT_NE(bytes.find(gone), std::string::npos);
    bytes.erase(bytes.find(gone), gone.size());
    reportdrive::WriteFile(key, bytes);
    const auto before = Snapshot();

    // Cancel: nothing is loaded and the user is told; the list stays.
    std::vector<std::string> row;
    auto whenDialog = [&](int choice, int button) {
        program.WhenWindowAppears("Fix Missing Names", [&, choice, button](HWND window) {
            auto* dialog = dynamic_cast<CFixMissingNamesDlg*>(CWnd::FromHandlePermanent(window));
            ASSERT_NE(dialog, nullptr);
            CSpread& grid = dialog->m_grid;
            row.clear();
            for (CSpread::Cell column = 1; column <= 4; ++column)
                row.push_back(grid.CellText(column, 1).str());
            row.push_back(std::to_string(grid.ChoiceMessage(4, 1, CB_GETCOUNT, 0, 0)));
            row.push_back(std::to_string(grid.ChoiceMessage(4, 2, CB_GETCOUNT, 0, 0)));
            grid.ChoiceMessage(4, 1, CB_SETCURSEL, static_cast<WORD>(choice), 0);
            PostMessage(window, WM_COMMAND, button, 0);
        });
    };
    whenDialog(0, IDCANCEL);
    program.AnswerMessageBox("No data were loaded: the missing component names were not replaced.", IDOK);
    EXPECT_EQ(View("Space Loads"), nullptr);
    EXPECT_EQ(row, (std::vector<std::string>{"sample.vlp", "space", "Meeting room first",
                                             "Open office ground", "4", std::to_string(CB_ERR)}));
    EXPECT_NE(List(), nullptr);
    EXPECT_EQ(Document()->m_pages.GetSize(), 0);
    EXPECT_EQ(CountResultsFiles(), 0);

    // A replacement chosen: every series of the gone space reads it, the
    // report is changed and its second page is repeated for three spaces.
    whenDialog(3, IDOK);
    CReportView* view = View("Space Loads");
    ASSERT_NE(view, nullptr);
    CLumiraDoc* document = Document();
    ASSERT_EQ(document->m_pages.GetSize(), 4);
    for (int object = 0; object < 2; ++object)
        EXPECT_STREQ(document->m_pages[0]->m_objects[object]->m_request.series[3].secondName,
                     "Open office first");
    EXPECT_EQ(document->m_pages[3]->m_title1.text.str(), "Space Loads: Open office first");
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(document->m_nDataMissing, 0);
    program.AnswerMessageBox("Save Changes", IDNO);
    Command(ID_PAGE_RETURN);

    // No key file: one message naming it, and the report is not opened.
    fs::remove(key);
    program.AnswerMessageBox("The key file C:\\VELORA\\PROJECTS\\SAMPLE\\SAMPLE.NHK cannot be opened.", IDOK);
    EXPECT_EQ(View("Monthly Loads"), nullptr);
    EXPECT_NE(List(), nullptr);
    EXPECT_EQ(Document()->m_pages.GetSize(), 0);
    // Nothing but the key file taken away has changed.
    auto withoutKeyFile = [](std::map<std::string, std::string> files) {
        std::erase_if(files, [](const auto& file) { return file.first.ends_with("SAMPLE.NHK"); });
        return files;
    };
    EXPECT_EQ(withoutKeyFile(Snapshot()), withoutKeyFile(before)) << "nothing was written";
}
