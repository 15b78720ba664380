// A change of the building's geometry is drawn by the views at once,
// whichever control or dialog made it: after each change a person makes to
// the sample project, each through the control or dialog made for it, the
// floor plan and the 3-D view show what they show when the project, saved,
// is opened again. So do they after a change a dialog's Cancel gave back.
#include "apphost.h"
#include "gridcells.h"
#include "vynnames.h"

#include "geometry/bldgscrn.h"
#include "geometry/polyshapedlg.h"
#include "screens/frameservices.h"
#include "screens/kapdlg.h"
#include "screens/kapspread.h"
#include "screens/valuetext.h"

#include "spread/spread.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int16_t BuildingSpreadsheetState = 3;
constexpr int16_t ThreeDViewState = 4;
constexpr int16_t FloorViewState = 5;
constexpr int16_t FloorState = 6;
constexpr int16_t ExteriorWindowState = 8;
constexpr UINT WindowWallBox = 12716;         // the attachments' Wall of a window
constexpr UINT WindowXEdit = 12062;           // the exterior window's X Offset
constexpr UINT SpaceHeightEdit = 12040;       // the space's Height
constexpr UINT FloorDimensionsButton = 10204; // the floor's "Dimensions..."
constexpr UINT FloorAzimuthEdit = 12346;      // Floor Dimensions' Azimuth
constexpr UINT PolygonEditor = 31030;
constexpr UINT RenderingBox = 29009;              // Project Data's 3-D rendering
constexpr UINT ExteriorWallsBox = 29011;          // Project Data's "Exterior walls"
constexpr int16_t SpreadsheetTableSetting = 1001; // the table the building spreadsheet shows

class GeometryViews : public SampleHost {
protected:
    CBldgScrn* View() const { return dynamic_cast<CBldgScrn*>(frame->GetActiveView()); }
    template <class Control> Control* Find(HWND parent, UINT id) const
    {
        return dynamic_cast<Control*>(
            CWnd::FromHandlePermanent(program.FindById(parent, static_cast<int>(id))));
    }
    // The program come to rest, as its message loop does once nothing is
    // queued.
    void Idle()
    {
        program.PumpUntilIdle();
        app->OnIdle(0);
        program.PumpUntilIdle();
    }
    void Show(int16_t state)
    {
        frame->NavigateTo(static_cast<UINT>(state));
        Idle();
        ASSERT_EQ(CurrentModuleState, state);
    }
    void Menu(char menu, const char* item)
    {
        program.ChooseMenuItem(item);
        program.Post(frame->m_hWnd, WM_SYSCOMMAND, SC_KEYMENU, menu);
        Idle();
    }
    static void Activate(const char* command, const char* name)
    {
        const LONG component = ComponentNamed(command, name);
        ASSERT_GT(component, 0) << name;
        SETACTIVEVYNREFERENCE(component, 0, 1);
    }
    // What the view shows of the building now: the plan area in a floor
    // view's states, the 3-D view above the data window in state 4.
    std::vector<COLORREF> Picture()
    {
        CBldgScrn* view = View();
        EXPECT_NE(view, nullptr);
        if (!view)
            return {};
        CRect area;
        if (CurrentModuleState == ThreeDViewState) {
            view->GetClientRect(&area);
            area.bottom -= view->m_nDataWindowHeight;
        } else {
            area = view->m_planArea;
        }
        view->ClientToScreen(&area);
        return program.PixelsIn(area);
    }
    // The view's picture of the building and its data window below, with
    // the values shown in the data window's controls.
    std::vector<COLORREF> PictureAndData()
    {
        std::vector<COLORREF> pixels = Picture();
        CRect data;
        View()->GetClientRect(&data);
        data.top = data.bottom - View()->m_nDataWindowHeight;
        View()->ClientToScreen(&data);
        const std::vector<COLORREF> below = program.PixelsIn(data);
        pixels.insert(pixels.end(), below.begin(), below.end());
        return pixels;
    }
    // How many pixels of that differ from what a paint of the whole view,
    // controls and all, draws.
    std::size_t DifferingFromARepaint()
    {
        const std::vector<COLORREF> shown = PictureAndData();
        ::RedrawWindow(View()->m_hWnd, nullptr, HRGN(),
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        program.PumpUntilIdle();
        return DifferingPixels(shown, PictureAndData());
    }
    // The floor plan of the state shown when it shows one, else of the
    // Floor View, and the 3-D view.
    struct Pictures {
        std::vector<COLORREF> plan, building;
    };
    Pictures PicturesNow(int16_t planState)
    {
        Pictures pictures;
        if (CurrentModuleState != planState)
            Show(planState);
        pictures.plan = Picture();
        Show(ThreeDViewState);
        pictures.building = Picture();
        return pictures;
    }
    // Edit Attachments for the active window: the wall chosen in its Wall
    // box, and Done.
    void ChooseTheWindowsWall(const char* wall)
    {
        Menu('e', "Attachments...");
        HWND dialog = program.FindByText("Component Attachments");
        ASSERT_TRUE(dialog);
        auto* box = Find<CComboBox>(dialog, WindowWallBox);
        ASSERT_NE(box, nullptr);
        ChooseInList(*box, wall);
        ClickOn(program.FindById(dialog, IDOK));
        Idle();
        EXPECT_FALSE(IsWindow(dialog));
    }
    // The building spreadsheet showing the table: 0 floors, 1 spaces.
    CKAPSpread* Spreadsheet(int16_t table)
    {
        *static_cast<int16_t*>(GetCurrentDoc()->GetProjectDataPtr(SpreadsheetTableSetting)) = table;
        Show(BuildingSpreadsheetState);
        return dynamic_cast<CKAPSpread*>(CWnd::FromHandlePermanent(program.FindByClass(spread::ClassName)));
    }
    void TypeInCell(CKAPSpread* grid, int32_t column, int32_t row, const char* text)
    {
        ASSERT_NE(grid, nullptr);
        grid->SetFocus();
        grid->SetActiveCell(column, row);
        program.PumpUntilIdle();
        program.TypeText(std::string(text) + "\n");
        Idle();
    }
    // When the modal dialog that `matches` shows: `work` works its controls
    // and the dialog is left with OK.
    void WhenDialog(std::function<bool(HWND)> matches, std::function<void(HWND)> work)
    {
        program.WhenWindowAppears(matches, [this, work](HWND dialog) {
            work(dialog);
            ClickOn(program.FindById(dialog, IDOK));
        });
    }
    void TypeIn(HWND dialog, UINT id, const char* text)
    {
        CWnd* edit = CWnd::FromHandle(program.FindById(dialog, static_cast<int>(id)));
        ASSERT_NE(edit, nullptr) << id;
        TypeIntoEdit(edit, text);
    }
    // Project Data, with `work` done in its controls while the view
    // shows what they change, and Cancel.
    void CancelProjectData(std::function<void(HWND)> work)
    {
        program.WhenWindowAppears("Project Data", [this, work](HWND dialog) {
            work(dialog);
            Idle();
            ClickOn(program.FindById(dialog, IDCANCEL));
        });
        Menu('e', "Project Data...");
    }
    // Saves, and opens the project as saved again.
    void SaveAndOpenAgain()
    {
        Menu('f', "Save");
        ASSERT_FALSE(frame->GetActiveDocument()->IsModified()) << "saved";
        ASSERT_NE(app->OpenDocumentFile("C:\\VELORA\\PROJECTS\\SAMPLE\\SAMPLE.VLP"), nullptr);
        Idle();
    }
};

TEST_F(GeometryViews, AfterEveryRoadThatMovesGeometryTheViewsDrawWhatTheProjectOpenedAgainDraws)
{
    const struct {
        const char* road;
        int16_t planState; // the floor plan compared, and the state the road begins in
        std::function<void()> setUp, change;
        // Whether the project opened again draws the floor plan, and the
        // 3-D view, other than before the road.
        bool movesPlan, movesBuilding;
        bool modifies = true; // a Cancel gives back what the road changed
    } roads[] = {
        {"a window moved to another wall in Edit Attachments", ExteriorWindowState,
         [] { Activate("WINDOW", "Window S1 ground"); }, [&] { ChooseTheWindowsWall("North wall ground"); },
         true, true},
        {"a space moved to another floor in the spreadsheet's Floor column", FloorViewState,
         [] { Activate("SPACE", "Meeting room ground"); },
         [&] {
             CKAPSpread* grid = Spreadsheet(1);
             ASSERT_NE(grid, nullptr);
             ASSERT_EQ(CellText(grid, 1, 2), "Meeting room ground");
             ChooseInCell(program, grid, 2, 2,
                          VYNCOMREFTOSYMBOLINDEX(VynCommandIndex("FLOOR"),
                                                 ComponentNamed("FLOOR", "First floor"), 0, -1, -1, -1, -1));
             Idle();
         },
         true, true},
        {"a floor's width typed in the spreadsheet", FloorViewState,
         [] { Activate("FLOOR", "Ground floor"); },
         [&] {
             CKAPSpread* grid = Spreadsheet(0);
             ASSERT_NE(grid, nullptr);
             ASSERT_EQ(CellText(grid, 1, 1), "Ground floor");
             TypeInCell(grid, 2, 1, "30");
         },
         true, false},
        {"a window's X typed in the data window", ExteriorWindowState,
         [] { Activate("WINDOW", "Window S2 ground"); },
         [&] { TypeIntoEdit(View()->GetDlgItem(WindowXEdit), "4"); }, true, true},
        {"a space's height typed in the data window", FloorViewState,
         [] { Activate("SPACE", "Open office ground"); },
         [&] { TypeIntoEdit(View()->GetDlgItem(SpaceHeightEdit), "4.5"); }, false, true},
        {"a vertex moved in the polygon editor", FloorViewState,
         [] {
             Activate("SPACE", "Meeting room ground");
             Activate("POLYGON", "Meeting room plan");
         },
         [&] {
             WhenDialog(
                 [](HWND window) { return dynamic_cast<CPolyShapeDlg*>(CWnd::FromHandlePermanent(window)); },
                 [&](HWND window) {
                     auto* dialog = dynamic_cast<CPolyShapeDlg*>(CWnd::FromHandlePermanent(window));
                     ASSERT_NE(dialog->m_pVertexGrid, nullptr);
                     TypeInCell(dialog->m_pVertexGrid, 2, 3, "27");
                 });
             // Opened as navigation to a polygon opens it.
             frame->NavigateTo(PolygonEditor);
             Idle();
         },
         true, true},
        {"a floor turned in its screen dialog", FloorState, [] { Activate("FLOOR", "Ground floor"); },
         [&] {
             WhenDialog([](HWND window) { return dynamic_cast<CKAPDlg*>(CWnd::FromHandlePermanent(window)); },
                        [&](HWND dialog) { TypeIn(dialog, FloorAzimuthEdit, "30"); });
             CWnd* dimensions = View()->GetDlgItem(FloorDimensionsButton);
             ASSERT_NE(dimensions, nullptr);
             ClickOn(dimensions->m_hWnd);
             Idle();
         },
         true, true},
        {"Exterior walls unticked in Project Data, Cancel", ThreeDViewState, [] {},
         [&] {
             CancelProjectData([&](HWND dialog) { ClickOn(program.FindById(dialog, ExteriorWallsBox)); });
         },
         false, false, false},
        {"another 3-D rendering chosen in Project Data, Cancel", ThreeDViewState, [] {},
         [&] {
             CancelProjectData([&](HWND dialog) {
                 auto* box = Find<CComboBox>(dialog, RenderingBox);
                 ASSERT_NE(box, nullptr);
                 CString other;
                 box->GetLBText(box->GetCurSel() == 0 ? 1 : 0, other);
                 ChooseInList(*box, other);
             });
         },
         false, false, false},
    };
    for (const auto& each : roads) {
        SCOPED_TRACE(each.road);
        each.setUp();
        const Pictures before = PicturesNow(each.planState);
        ASSERT_NO_FATAL_FAILURE(Show(each.planState));
        each.change();
        ASSERT_EQ(frame->GetActiveDocument()->IsModified(), each.modifies) << "the road changed the project";
        if (CurrentModuleState == each.planState) {
            EXPECT_EQ(DifferingFromARepaint(), 0u) << "the view shows what a repaint draws";
        }
        const Pictures shown = PicturesNow(each.planState);
        ASSERT_NO_FATAL_FAILURE(SaveAndOpenAgain());
        each.setUp();
        const Pictures opened = PicturesNow(each.planState);
        EXPECT_EQ(DifferingPixels(shown.plan, opened.plan), 0u) << "the floor plan";
        EXPECT_EQ(DifferingPixels(shown.building, opened.building), 0u) << "the 3-D view";
        EXPECT_EQ(DifferingPixels(before.plan, opened.plan) > 0, each.movesPlan) << "the plan moved";
        EXPECT_EQ(DifferingPixels(before.building, opened.building) > 0, each.movesBuilding)
            << "the building moved";
    }
}

} // namespace
