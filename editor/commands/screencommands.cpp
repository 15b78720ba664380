#include "commands/screencommands.h"

#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "app/veloradoc.h"
#include "base/drawing.h"
#include "base/editorstate.h"
#include "base/utilities.h"
#include "base/waitcursor.h"
#include "base/weatherlists.h"
#include "commands/componentcommands.h"
#include "commands/editcommit.h"
#include "commands/navigation.h"
#include "commands/quickmenus.h"

#include "dialogs/rundlgs.h"
#include "geometry/polyshapedlg.h"
#include "res/veloraids.h"
#include "screens/kapspread.h"
#include "screens/listedit.h"
#include "screens/moduleviews.h"
#include "screens/panorixformview.h"
#include "screens/screenservices.h"
#include "screens/sitemap.h"
#include "screens/treectrl.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <cmath>
#include <iterator>

constinit int32_t& HolidaysCommand = TheCoreState.HolidaysCommand;
constinit int32_t& HolidayMonthsKeyword = TheCoreState.HolidayMonthsKeyword;
constinit int32_t& HolidayDaysKeyword = TheCoreState.HolidayDaysKeyword;

namespace {

// The screen commands the dispatch knows by number.
constexpr UINT TreeListCommand = 31500;
constexpr UINT AttachmentsCommand = 31501;
constexpr UINT CreateComponentCommand = 31518;
constexpr UINT WeatherCommand = 31510;
constexpr UINT PolygonCommand = 31030;
constexpr UINT HourlyReportCommand = 31900;
constexpr UINT ReportBlockCommand = 31901;
constexpr UINT InsertVertexCommand = 31870;
constexpr UINT RemoveVertexCommand = 31871;
constexpr UINT InsertHolidayBeforeCommand = 31880;
constexpr UINT DeleteHolidayCommand = 31881;
constexpr UINT InsertHolidayAfterCommand = 31882;

// The vertex operations, and the coordinates that ask for the midpoint of
// the neighbours.
constexpr SHORT InsertVertex = 0;
constexpr SHORT RemoveVertex = 2;
constexpr float NoCoordinate = -99999.0f;

const char* const PolygonVertexErrors[] = {"", "Invalid current vertex.", "No more vertices may be added.",
                                           "The polygon must retain at least three vertices."};

// The holiday list's errors; a failed store of the new date (5) has no
// text of its own and is reported as a failed insertion.
enum HolidayError : int16_t {
    NoHolidayError = 0,
    RemoveHolidayError = 1,
    RelocateHolidayError = 2,
    AddHolidayError = 3,
    ReadHolidayError = 4,
    StoreHolidayError = 5,
};
const char* const HolidayErrors[] = {"",
                                     "MainFrm Error removing Holidays Month/Day.",
                                     "MainFrm Error relocating Holidays Month/Day optional list data.",
                                     "MainFrm Error adding/inserting Holidays Month/Day.",
                                     "MainFrm Error retrieving Month/Day data.",
                                     "MainFrm Error adding/inserting Holidays Month/Day."};

// The room a full holiday list is given when it moves.
constexpr LONG HolidayListGrowth = 3;

// The component type each creation button creates.
const struct {
    UINT id;
    const char* command;
} CreationTypes[] = {
    {31820, "DESIGN-DAY"},
    {31830, "SPACE"},
    {31831, "EXTERIOR-WALL"},
    {31832, "INTERIOR-WALL"},
    {31833, "UNDERGROUND-WALL"},
    {31834, "WINDOW"},
    {31835, "DOOR"},
    {31840, "ZONE"},
    {31845, "PUMP"},
    {31846, "CHILLER"},
    {31847, "BOILER"},
    {31848, "THERMAL-STORAGE"},
    {31849, "HEAT-REJECTION"},
    {31850, "DW-HEATER"},
    {31851, "STEAM-METER"},
    {31852, "CHW-METER"},
    {31853, "ELEC-METER"},
    {31854, "FUEL-METER"},
    {31855, "GROUND-LOOP-HX"},
};

bool ValidModel()
{
    return GETVYNVALID() != 0;
}

// The command a creation button creates; 0 for any other id, without a
// valid model, or when its name does not resolve.
int32_t CreationCommand(UINT id)
{
    for (const auto& type : CreationTypes)
        if (type.id == id)
            return ValidModel() ? CommandIndexOf(type.command) : 0;
    return 0;
}

bool IsScheduleEditorPage(UINT id)
{
    return id == 31536 || id == 31537 || id == 31556 || id == 31744 || id == 31780;
}

// The parent of the window that has the focus: the dialog whose button was
// pressed.
CWnd* FocusParent()
{
    HWND focus = ::GetFocus();
    HWND parent = focus ? ::GetParent(focus) : HWND{};
    return parent ? CWnd::FromHandle(parent) : nullptr;
}

// The grid of a list command: a CKAPSpread child of the focus window's
// parent; null when there is none.
CKAPSpread* FocusSiblingGrid(int id)
{
    CWnd* parent = FocusParent();
    CWnd* grid = parent ? parent->GetDlgItem(id) : nullptr;
    return grid && grid->IsKindOf(RUNTIME_CLASS(CKAPSpread)) ? static_cast<CKAPSpread*>(grid) : nullptr;
}

// 31870 inserts a vertex before the vertex grid's current one, 31871 removes
// that vertex.
LRESULT InsertOrRemoveGridVertex(UINT id, CMainFrame* frame)
{
    CKAPSpread* grid = FocusSiblingGrid(PolygonGridId);
    if (!grid)
        return 0;
    SHORT result = VYNINSERTADDORREMOVEPOLYGONVERTEX(grid->m_binding.command, grid->m_binding.keyword,
                                                     id == InsertVertexCommand ? InsertVertex : RemoveVertex,
                                                     EditTrackingOn, NoCoordinate, NoCoordinate);
    if (result != 0) {
        CString text = "Polygon Insert/Remove Error:  ";
        if (result > 0 && result < static_cast<SHORT>(std::size(PolygonVertexErrors)))
            text += PolygonVertexErrors[result];
        frame->MessageBox(text, "Polygon Error", MB_ICONSTOP);
        return 0;
    }
    frame->SendMessage(WM_COMMAND, ID_TOOLS_RECALCGEOMETRY);
    SkipLocateRebuild = 0;
    CView* view = frame->GetActiveView();
    if (view && view->IsKindOf(RUNTIME_CLASS(CPanorixFormView)))
        view->PostMessage(WM_REBUILDSCREEN, 0, 0);
    grid->Reload(grid->GetParent(), 1);
    return 1;
}

// The two parallel lists of the active HOLIDAYS component, edited as one.
ListEdit HolidayLists()
{
    return ListEdit(HolidaysCommand, {HolidayMonthsKeyword, HolidayDaysKeyword});
}

bool ReadHoliday(LONG keyword, LONG index, float& value)
{
    return VYNRETRIEVEDATA(HolidaysCommand, keyword, &value, -1, 0, static_cast<SHORT>(index), 0, -1, -1, -1,
                           -1, 0, 2) != 0;
}

// A holiday's removal moves the later ones down and shortens both lists, as
// one edit.
int16_t DeleteHoliday(LONG index, LONG count, int32_t& row, CWnd* owner)
{
    if (count <= 1)
        return NoHolidayError;
    ListEdit lists = HolidayLists();
    lists.Begin();
    if (!lists.Shift(index + 1, -1, count)) {
        // Half a move would pair the months with other days.
        lists.RollBack();
        return RemoveHolidayError;
    }
    lists.SetCount(count - 1);
    if (!lists.Commit(owner))
        return RemoveHolidayError;
    if (index == count - 1)
        --row;
    return NoHolidayError;
}

// A new holiday the day before or after the one at `index`: both lists
// lengthened, the later holidays moved up and the new date stored, as one
// edit.
int16_t InsertHoliday(bool after, LONG index, LONG count, int32_t& row, CWnd* owner)
{
    ListEdit lists = HolidayLists();
    if (!lists.MakeRoom(HolidayListGrowth))
        return RelocateHolidayError;
    float monthValue = 0.0f, dayValue = 0.0f;
    if (!ReadHoliday(HolidayMonthsKeyword, index, monthValue) ||
        !ReadHoliday(HolidayDaysKeyword, index, dayValue))
        return ReadHolidayError;
    auto month = static_cast<int16_t>(std::trunc(monthValue - 1.0f + 0.5f));
    auto day = static_cast<int16_t>(std::trunc(dayValue + 0.5f));
    // The day before the first of January is the first of January itself.
    if (after)
        NextDay(month, day);
    else
        PreviousDay(month, day);

    LONG grown = count + 1;
    LONG position = after ? index + 1 : index;
    lists.Begin();
    lists.SetCount(grown);
    if (!lists.Shift(position, 1, grown)) {
        lists.RollBack();
        return AddHolidayError;
    }
    // The month's store is completed by the day's.
    SHORT status = lists.Store(HolidayMonthsKeyword, position, static_cast<float>(month + 1), 0);
    if (status)
        status = lists.Store(HolidayDaysKeyword, position, static_cast<float>(day), 1);
    if (!lists.Commit(owner, status))
        return StoreHolidayError;
    if (after && grown > row)
        ++row;
    return NoHolidayError;
}

LRESULT EditHolidayList(UINT id, CMainFrame* frame)
{
    CKAPSpread* grid = FocusSiblingGrid(HolidayGridId);
    if (!grid)
        return 0;
    if ((!HolidaysCommand || !HolidayMonthsKeyword || !HolidayDaysKeyword) && !LoadHolidayKeywords())
        return 0;
    CWnd* owner = NavigationOwner(frame);
    int16_t error = NoHolidayError;
    {
        WaitCursor wait;
        int16_t column = 0, activeRow = 0;
        grid->GetActiveCell(&column, &activeRow);
        int32_t row = activeRow;
        LONG index = row - 1;
        LONG count = HolidayLists().Count();
        // A row that holds no holiday (none active, or one past the list) is
        // no element of the lists.
        if (index < 0 || index >= count)
            return 0;
        if (id == DeleteHolidayCommand)
            error = DeleteHoliday(index, count, row, owner);
        else
            error = InsertHoliday(id == InsertHolidayAfterCommand, index, count, row, owner);
        grid->Reload(grid->GetParent(), 1);
        grid->SetActiveCell(1, row);
    }
    if (error != NoHolidayError) {
        AfxMessageBox(HolidayErrors[error]);
        return 0;
    }
    grid->SetFocus();
    return 1;
}

// The Tree List window's place over the view, in design units; its style.
constexpr int16_t TreeWindowX = 20;
constexpr int TreeWindowWidth = 300;
constexpr WORD TreeWindowStyleHigh = 0x50B0;
constexpr WORD TreeWindowStyleLow = 0x0408;

LRESULT OpenTreeWindow(CMainFrame* frame)
{
    CView* view = frame->GetActiveView();
    if (!view)
        return 0;
    WaitCursor wait;
    CRect client;
    view->GetClientRect(&client);
    int height = client.Height() - 5;
    if (frame->m_bDataWindowShown && view->IsKindOf(RUNTIME_CLASS(CPanorixFormView)))
        height -= static_cast<CPanorixFormView*>(view)->m_nDataWindowHeight;
    auto* tree = new CComponentTreeCtrl;
    if (!tree->CNodeCtrl::Create(view->m_hWnd, TreeWindowX, 0, static_cast<int16_t>(ScaleX(TreeWindowWidth)),
                                 static_cast<int16_t>(height), TreeWindowStyleHigh, TreeWindowStyleLow, 0, 0,
                                 1)) {
        delete tree;
        return 0;
    }
    ::BringWindowToTop(tree->m_hWnd);
    tree->Create(1, 1);
    tree->CreateNodes();
    TreeWindowOpen = 1;
    tree->SetFocus();
    return 1;
}

LRESULT RunWeatherDialog(CMainFrame* frame)
{
    CWeatherDlg dialog(WholeMapLatitudeMinimum, WholeMapLatitudeMaximum, WholeMapLongitudeMinimum,
                       WholeMapLongitudeMaximum, frame);
    int result = dialog.DoModal();
    CView* view = frame->GetActiveView();
    if (result == IDOK && view && view->IsKindOf(RUNTIME_CLASS(CLocateScrn))) {
        static_cast<CLocateScrn*>(view)->UpdateMapWindow();
        static_cast<CLocateScrn*>(view)->OnRefreshAll();
    }
    return result;
}

LRESULT RunPolygonDialog(CMainFrame* frame)
{
    uint16_t target = PolygonCommand;
    if (!EnsureModuleComponents(target, NavigationOwner(frame), TRUE, frame))
        return 0;
    CPolyShapeDlg dialog(0, frame);
    return dialog.DoModal();
}

} // namespace

namespace commands {

int RunWeatherFileDialog(float minLatitude, float maxLatitude, float minLongitude, float maxLongitude,
                         CWnd* parent)
{
    CWeatherDlg dialog(minLatitude, maxLatitude, minLongitude, maxLongitude, parent);
    return dialog.DoModal();
}

} // namespace commands

int16_t LoadHolidayKeywords()
{
    auto resolve = [](const char* keyword, int32_t& index) {
        VynInfo info;
        info.commandName = "HOLIDAYS";
        info.keywordName = keyword;
        if (!GETVYNINFO(&info, 1) || info.command <= 0 || info.keyword <= 0)
            return false;
        HolidaysCommand = info.command;
        index = info.keyword;
        return true;
    };
    bool months = resolve("MONTHS", HolidayMonthsKeyword);
    bool days = resolve("DAYS", HolidayDaysKeyword);
    return months && days ? 1 : 0;
}

bool IsScreenButtonCommand(unsigned id)
{
    const UINT known[] = {TreeListCommand,    AttachmentsCommand,  CreateComponentCommand,
                          WeatherCommand,     PolygonCommand,      HourlyReportCommand,
                          ReportBlockCommand, InsertVertexCommand, RemoveVertexCommand};
    if (std::find(std::begin(known), std::end(known), id) != std::end(known))
        return true;
    for (const auto& type : CreationTypes)
        if (type.id == id)
            return true;
    return IsScheduleEditorPage(id) || InRange(id, 31794, 31796) ||
           InRange(id, InsertHolidayBeforeCommand, InsertHolidayAfterCommand) || InRange(id, 31151, 31154);
}

namespace commands {

LRESULT ScreenButtonCommand(CMainFrame* frame, UINT id)
{
    if (id == TreeListCommand && ValidModel() && InRange(CurrentModuleState, 5, 34)) {
        // A second press leaves the open tree window, and its focus, alone.
        return TreeWindowOpen ? 0 : OpenTreeWindow(frame);
    }
    if (id == AttachmentsCommand && ValidModel() && InRange(CurrentModuleState, 5, 35)) {
        ShowAttachments(frame);
        return 1;
    }
    if (id == CreateComponentCommand && ValidModel()) {
        CreateComponent(frame);
        return 1;
    }
    if (id == WeatherCommand)
        return RunWeatherDialog(frame);
    if (id == PolygonCommand)
        return RunPolygonDialog(frame);
    if (id == HourlyReportCommand || id == ReportBlockCommand) {
        CHourlySelDlg dialog(id == HourlyReportCommand ? 1 : 0, frame);
        return dialog.DoModal();
    }
    if (IsScheduleEditorPage(id)) {
        RunScheduleEditor(frame, 0, static_cast<int16_t>(id));
        return 1;
    }
    if (InRange(id, 31794, 31796)) {
        CWnd* parent = FocusParent();
        return parent ? parent->SendMessage(WM_STOREVALUE, id, 0) : 0;
    }
    if (id == InsertVertexCommand || id == RemoveVertexCommand)
        return InsertOrRemoveGridVertex(id, frame);
    if (InRange(id, InsertHolidayBeforeCommand, InsertHolidayAfterCommand))
        return EditHolidayList(id, frame);
    if (InRange(id, 31151, 31154)) {
        CView* view = frame->GetActiveView();
        return view ? view->PostMessage(WM_STOREVALUE, id, 0) : 0;
    }
    if (int32_t command = CreationCommand(id))
        return CreateComponents(command, NavigationOwner(frame), 1, 0, 0, frame);
    FocusActiveView(frame);
    return 0;
}

} // namespace commands

namespace {

// The frame's screen buttons and the locate-site map reach the screen
// commands through the records of their rooms.
[[maybe_unused]] const bool ScreenCommandsInstalled = [] {
    TheAppServices().screenButtonCommand = &commands::ScreenButtonCommand;
    TheFrameServices().runWeatherFileDialog = &commands::RunWeatherFileDialog;
    return true;
}();

} // namespace
