// A new user's way through a report of their own on the sample's run,
// headless with the real results library: New Report on a two-by-two
// layout with two graphs and a table, a legend at the bottom and the page
// repeated per space; the first graph bound to the run's loads file in the
// Data Series page, whose OK repeats the page once per space of the run;
// Format Page on Title 1 (text, font, place, alignment), Format Graphs on
// the graph's type, a series' colour and the Y axis, Format Tables on the
// grand total, a row label and the line under the column titles; saved,
// closed and opened again with everything as set.
#include "samplereport.h"
#include "seriesgrid.h"

#include "report/lumiradoc.h"
#include "sheets/dataseriespage.h"
#include "sheets/formatsheets.h"
#include "sheets/graphpages.h"
#include "sheets/newpagedlg.h"
#include "sheets/tablepages.h"
#include "sheets/titlespages.h"

#include "win/commdlg.h"

#include <functional>
#include <string>

namespace {

class FormatRoad : public SampleReportHost {
protected:
    // A sheet by its caption; `step` runs on it once it shows.
    template <class Sheet> void WhenSheetShows(const char* caption, const std::function<void(Sheet&)>& step)
    {
        program.WhenWindowAppears(caption, [step](HWND window) {
            auto* sheet = dynamic_cast<Sheet*>(CWnd::FromHandlePermanent(window));
            ASSERT_NE(sheet, nullptr);
            step(*sheet);
        });
    }
    // Select Non-Hourly Results from the button of the first row: the first
    // entry under the first headings, the building's.
    void ChooseBuildingEntry(CDataSeriesPage& page)
    {
        program.WhenWindowAppears("Select Non-Hourly Results", [this](HWND) {
            for (int key : {VK_DOWN, VK_ADD, VK_DOWN, VK_ADD, VK_DOWN, VK_ADD})
                program.Key(key);
        });
        seriesgrid::PressEntryButton(program, page, 0);
    }
    static void ChooseType(harness::HeadlessProgram& program, CNewPageLayoutDlg& dialog, int row, int type)
    {
        dialog.m_typesGrid.ChoiceMessage(1, row, CB_SETCURSEL, static_cast<WORD>(type), 0);
        spread::EditEnded ended{1, row, 1};
        dialog.SendMessage(spread::EditEndedMessage, IDC_NEWPAGE_TYPES_GRID,
                           reinterpret_cast<LPARAM>(&ended));
        program.PumpUntilIdle();
    }
    static void Click(CNewPageLayoutDlg& dialog, UINT id)
    {
        HWND button = ::GetDlgItem(dialog.m_hWnd, int(id));
        ::SendMessage(button, BM_SETCHECK, BST_CHECKED, 0);
        dialog.SendMessage(WM_COMMAND, id, MAKELPARAM(button.value(), BN_CLICKED));
    }
    CLumiraDoc* Document() const { return dynamic_cast<CLumiraDoc*>(frame->GetActiveDocument()); }
};

TEST_F(FormatRoad, ANewReportIsLaidOutRepeatedPerSpaceFormattedSavedAndOpenedAgain)
{
    // New Report: layout 5 (two by two) with Graph, Graph, Table, None.
    program.WhenWindowAppears("New Page Layout", [this](HWND window) {
        auto* dialog = dynamic_cast<CNewPageLayoutDlg*>(CWnd::FromHandlePermanent(window));
        ASSERT_NE(dialog, nullptr);
        dialog->m_layoutList.SetCurSel(5);
        dialog->SendMessage(WM_COMMAND, IDC_NEWPAGE_LAYOUTS,
                            MAKELPARAM(dialog->m_layoutList.m_hWnd.value(), LBN_SELCHANGE));
        ChooseType(program, *dialog, 3, CNewPageLayoutDlg::TypeTable);
        ChooseType(program, *dialog, 4, CNewPageLayoutDlg::TypeNone);
        ::SetDlgItemText(window, IDC_NEWPAGE_TITLE1, "Space Loads");
        ::SetDlgItemText(window, IDC_NEWPAGE_TITLE2, "Peak cooling by month");
        Click(*dialog, IDC_NEWPAGE_INCLUDE_LEGEND);
        ::CheckRadioButton(window, IDC_NEWPAGE_LEGEND_LEFT, IDC_NEWPAGE_LEGEND_BOTTOM,
                           IDC_NEWPAGE_LEGEND_BOTTOM);
        Click(*dialog, IDC_NEWPAGE_DUPLICATE);
        dialog->m_componentBox.SetCurSel(dialog->m_componentBox.FindStringExact(-1, "Space"));
        program.Post(window, WM_COMMAND, IDOK);
    });
    Command(ID_NEW_REPORT);
    auto* view = dynamic_cast<CReportView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    CLumiraDoc* document = Document();
    ASSERT_EQ(document->m_pages.GetSize(), 1);
    CLumiraPage* page = document->m_pages[0];
    ASSERT_EQ(page->m_objects.GetSize(), 3);
    EXPECT_EQ(page->m_objects[2]->ObjectType(), CLumiraObject::TypeTable);
    EXPECT_EQ(page->m_legend.visible, 1);
    EXPECT_EQ(page->m_duplicationKey, 2070);
    EXPECT_TRUE(document->IsModified());

    // Format Graphs: the first graph's first series is the run's loads
    // file, its entry chosen in Select Non-Hourly Results; OK repeats the
    // page per space.
    WhenSheetShows<CFormatGraphsSheet>("Format Graphs", [this](CFormatGraphsSheet& sheet) {
        CDataSeriesPage& data = sheet.m_dataSeriesPage;
        program.WhenWindowAppears("Open", [](HWND open) {
            ::SetDlgItemText(open, edt1, (std::string(samplerun::Folder) + "SAMPLE.LRP").c_str());
            ::SendMessage(open, WM_COMMAND, IDOK, 0);
        });
        seriesgrid::Choose(program, data, CDataSeriesPage::FilesColumn, 0, 0);
        ChooseBuildingEntry(data);
        sheet.PostMessage(WM_COMMAND, IDOK);
    });
    Command(ID_FORMAT_GRAPHS);
    const int pages = document->m_pages.GetSize();
    ASSERT_GT(pages, 1) << "one page per space";
    for (int p = 1; p < pages; ++p)
        EXPECT_EQ(document->m_pages[p]->m_isDuplicate, 1) << p;
    auto& graph = *static_cast<CLumiraGraph*>(document->m_pages[0]->m_objects[0]);
    EXPECT_GT(graph.m_request.series[0].reportNumber, 0);
    EXPECT_NE(graph.m_request.values, nullptr) << "the page's data were loaded";
    EXPECT_EQ(document->m_nDataMissing, 0);

    // Format Page: Title 1's text, its font, its place and its alignment.
    WhenSheetShows<CFormatPageSheet>("Format Page", [this](CFormatPageSheet& sheet) {
        CTitlesPage& titles = sheet.m_titlesPage;
        ASSERT_TRUE(sheet.SetActivePage(&titles));
        titles.GetDlgItem(IDC_TITLE1_TEXT)->SetWindowText("Cooling Loads");
        program.WhenWindowAppears("Font", [](HWND dialog) {
            ::SendDlgItemMessage(dialog, cmb1, CB_SELECTSTRING, WPARAM(-1),
                                 reinterpret_cast<LPARAM>("Courier New"));
            ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        titles.SendMessage(WM_COMMAND, IDC_TITLE1_FONT,
                           MAKELPARAM(titles.GetDlgItem(IDC_TITLE1_FONT)->m_hWnd.value(), BN_CLICKED));
        program.WhenWindowAppears("Position", [](HWND dialog) {
            ::SetDlgItemText(dialog, IDC_POSITION_X, "25");
            ::SetDlgItemText(dialog, IDC_POSITION_Y, "90");
            ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        titles.SendMessage(WM_COMMAND, IDC_TITLE1_POSITION,
                           MAKELPARAM(titles.GetDlgItem(IDC_TITLE1_POSITION)->m_hWnd.value(), BN_CLICKED));
        program.WhenWindowAppears("Alignment", [](HWND dialog) {
            ::CheckRadioButton(dialog, IDC_ALIGN_LEFT, IDC_ALIGN_RIGHT, IDC_ALIGN_LEFT);
            ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        titles.SendMessage(WM_COMMAND, IDC_TITLE1_ALIGNMENT,
                           MAKELPARAM(titles.GetDlgItem(IDC_TITLE1_ALIGNMENT)->m_hWnd.value(), BN_CLICKED));
        sheet.PostMessage(WM_COMMAND, IDOK);
    });
    view->currentPage = 0;
    Command(ID_FORMAT_PAGE);
    page = document->m_pages[0];
    EXPECT_STREQ(page->m_title1.text, "Cooling Loads");
    EXPECT_STREQ(page->m_title1.font.faceName, "Courier New");
    EXPECT_DOUBLE_EQ(page->m_title1.x, 0.25);
    EXPECT_DOUBLE_EQ(page->m_title1.y, 0.9);
    const int16_t alignment = page->m_title1.font.alignment;

    // Format Graphs: Bar Chart - 3D, series 2 in maroon, Y from -50 to 50.
    WhenSheetShows<CFormatGraphsSheet>("Format Graphs", [this](CFormatGraphsSheet& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(&sheet.m_stylesPage));
        CGraphStylesPage& styles = sheet.m_stylesPage;
        styles.m_typeBox.SetCurSel(2);
        styles.SendMessage(WM_COMMAND, IDC_GRAPH_TYPE,
                           MAKELPARAM(styles.m_typeBox.m_hWnd.value(), CBN_SELCHANGE));
        styles.m_grid.ChoiceMessage(CGraphStylesPage::ColorColumn, 2, CB_SETCURSEL, 12, 0);
        spread::EditEnded colour{CGraphStylesPage::ColorColumn, 2, 1};
        styles.SendMessage(spread::EditEndedMessage, IDC_STYLES_GRID, reinterpret_cast<LPARAM>(&colour));
        ASSERT_TRUE(sheet.SetActivePage(&sheet.m_yAxisPage));
        sheet.m_yAxisPage.GetDlgItem(IDC_AXIS_MINIMUM)->SetWindowText("-50");
        sheet.m_yAxisPage.GetDlgItem(IDC_AXIS_MAXIMUM)->SetWindowText("50");
        sheet.PostMessage(WM_COMMAND, IDOK);
    });
    Command(ID_FORMAT_GRAPHS);

    // Format Tables: the table bound to the same file, a grand total
    // "Average", a row label and the line under the column titles.
    WhenSheetShows<CFormatTablesSheet>("Format Tables", [this](CFormatTablesSheet& sheet) {
        CDataSeriesPage& data = sheet.m_dataSeriesPage;
        // "(open)", the run's file already open, "(clear)".
        seriesgrid::Choose(program, data, CDataSeriesPage::FilesColumn, 0, 1);
        ChooseBuildingEntry(data);
        ASSERT_TRUE(sheet.SetActivePage(&sheet.m_stylesPage));
        for (UINT id : {UINT(IDC_GRAND_TOTAL), UINT(IDC_TOTAL_AVERAGE)}) {
            auto* button = static_cast<CButton*>(sheet.m_stylesPage.GetDlgItem(int(id)));
            if (id == IDC_GRAND_TOTAL)
                button->SetCheck(1);
            else // the kinds' ids are not one run
                for (int kind : {IDC_TOTAL_SUM, IDC_TOTAL_AVERAGE, IDC_TOTAL_MINIMUM, IDC_TOTAL_MAXIMUM,
                                 IDC_TOTAL_EXTREME})
                    static_cast<CButton*>(sheet.m_stylesPage.GetDlgItem(kind))->SetCheck(kind == int(id));
            sheet.m_stylesPage.SendMessage(WM_COMMAND, id, MAKELPARAM(button->m_hWnd.value(), BN_CLICKED));
        }
        ASSERT_TRUE(sheet.SetActivePage(&sheet.m_labelsPage));
        sheet.m_labelsPage.m_rowGrid.SetText(1, 1, "January");
        spread::EditEnded label{1, 1, 1};
        sheet.m_labelsPage.SendMessage(spread::EditEndedMessage, IDC_ROW_LABELS_GRID,
                                       reinterpret_cast<LPARAM>(&label));
        ASSERT_TRUE(sheet.SetActivePage(&sheet.m_linesPage));
        auto* under = static_cast<CButton*>(sheet.m_linesPage.GetDlgItem(IDC_LINE_UNDER_TITLES));
        under->SetCheck(1);
        sheet.m_linesPage.SendMessage(WM_COMMAND, IDC_LINE_UNDER_TITLES,
                                      MAKELPARAM(under->m_hWnd.value(), BN_CLICKED));
        auto* width = static_cast<CComboBox*>(sheet.m_linesPage.GetDlgItem(IDC_UNDER_TITLES_WIDTH));
        width->SetCurSel(4);
        sheet.m_linesPage.SendMessage(WM_COMMAND, IDC_UNDER_TITLES_WIDTH,
                                      MAKELPARAM(width->m_hWnd.value(), CBN_SELCHANGE));
        sheet.PostMessage(WM_COMMAND, IDOK);
    });
    Command(ID_FORMAT_TABLES);

    // What a user set, on the page and on its copies.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_GT(document->m_pages.GetSize(), 1);
        for (int p = 0; p < document->m_pages.GetSize(); ++p) {
            SCOPED_TRACE(p);
            const CLumiraPage* each = document->m_pages[p];
            ASSERT_EQ(each->m_objects.GetSize(), 3);
            EXPECT_STREQ(each->m_title1.font.faceName, "Courier New");
            EXPECT_EQ(each->m_title1.font.alignment, alignment);
            EXPECT_DOUBLE_EQ(each->m_title1.x, 0.25);
            const auto* graph = static_cast<const CLumiraGraph*>(each->m_objects[0]);
            EXPECT_EQ(graph->m_graphType, 3);
            EXPECT_EQ(graph->m_seriesColor[1], 4);
            EXPECT_EQ(graph->m_yMin, -50.0);
            EXPECT_EQ(graph->m_yMax, 50.0);
            const auto* table = static_cast<const CLumiraTable*>(each->m_objects[2]);
            EXPECT_EQ(table->m_showGrandTotal, 1);
            EXPECT_EQ(table->m_grandTotalKind, 1);
            ASSERT_FALSE(table->m_rowLabels.labels.empty());
            EXPECT_EQ(table->m_rowLabels.labels[0], CString("January"));
            EXPECT_EQ(table->m_underColumnTitles.drawn, 1);
            EXPECT_EQ(table->m_underColumnTitles.width, 4);
        }
        EXPECT_STREQ(document->m_pages[0]->m_title1.text, "Cooling Loads");
    };
    check("formatted");
    const int formattedPages = document->m_pages.GetSize();

    // Save under a name of the user's; Return; View Report again.
    program.WhenWindowAppears("Edit Report", [](HWND dialog) {
        ::SetDlgItemText(dialog, IDC_REPORT_NAME, "My Space Loads");
        ::PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    program.WhenWindowAppears("Save As", [&](HWND) { program.TypeText("C:\\VELORA\\REPORTS\\MINE.RPT\n"); });
    Command(ID_FILE_SAVE);
    EXPECT_FALSE(document->IsModified());
    Command(ID_PAGE_RETURN);
    ASSERT_NE(dynamic_cast<CMainView*>(frame->GetActiveView()), nullptr);
    EXPECT_EQ(Document()->m_pages.GetSize(), 0);
    view = View("My Space Loads");
    ASSERT_NE(view, nullptr);
    document = Document();
    EXPECT_EQ(document->m_pages.GetSize(), formattedPages);
    check("opened again");
    EXPECT_FALSE(document->IsModified()) << "nothing to save";
    EXPECT_TRUE(program.MessageBoxesShown().empty()) << "nothing went wrong on the way";
}

} // namespace
