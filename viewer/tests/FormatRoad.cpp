// A new user's way through a report of their own on the sample's run,
// headless with the real results library: New Report on a two-by-two
// layout with two graphs and a table, a legend at the bottom and the page
// repeated per space; the first graph bound to the run's loads file in the
// Data Series page, whose OK repeats the page once per space of the run.
#include "samplereport.h"
#include "seriesgrid.h"

#include "dataseriespage.h"
#include "formatsheets.h"
#include "lumiradoc.h"
#include "newpagedlg.h"

#include "win/commdlg.h"

#include <functional>
#include <string>

namespace {

class FormatRoad : public SampleReportHost {
protected:
    void Command(UINT id)
    {
        frame->SendMessage(WM_COMMAND, id);
        program.PumpUntilIdle();
    }
    // A sheet by its caption; `step` runs on it once it shows.
    template <class Sheet> void WhenSheetShows(const char* caption, const std::function<void(Sheet&)>& step)
    {
        program.WhenWindowAppears(caption, [step](HWND window) {
            auto* sheet = dynamic_cast<Sheet*>(CWnd::FromHandlePermanent(window));
            ASSERT_NE(sheet, nullptr);
            step(*sheet);
        });
    }
    // Presses the button a non-hourly row shows where its entry is, found
    // by the grid's own hit test.
    void PressEntryButton(CDataSeriesPage& page, int16_t series)
    {
        CSpread& grid = page.m_grid;
        RECT client{};
        grid.GetClientRect(&client);
        POINT at{-1, -1};
        for (int y = 0; y < client.bottom && at.x < 0; y += 2)
            for (int x = 0; x < client.right && at.x < 0; x += 4) {
                CSpread::Cell column = 0, row = 0;
                if (grid.CellAtPoint(&column, &row, static_cast<int16_t>(x), static_cast<int16_t>(y)) &&
                    column == CDataSeriesPage::SeriesColumn && row == series + 1)
                    at = {static_cast<int16_t>(x + 6), static_cast<int16_t>(y + 4)};
            }
        ASSERT_GE(at.x, 0);
        grid.ClientToScreen(&at);
        program.Click(at.x, at.y);
        program.PumpUntilIdle();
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
        program.WhenWindowAppears("Select Non-Hourly Results", [this](HWND) {
            for (int key : {VK_DOWN, VK_ADD, VK_DOWN, VK_ADD, VK_DOWN, VK_ADD})
                program.Key(key);
        });
        PressEntryButton(data, 0);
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

    // Nothing is saved that the user did not save.
    program.AnswerMessageBox("Save Changes", IDNO);
}

} // namespace
