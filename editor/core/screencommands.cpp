#include "screencommands.h"

#include "componentcommands.h"
#include "editcommit.h"
#include "mainframe.h"
#include "navigation.h"
#include "quickmenus.h"
#include "utilities.h"
#include "veloraapp.h"
#include "veloradoc.h"
#include "waitcursor.h"

#include "moduleviews.h"
#include "panorixformview.h"
#include "polyshapedlg.h"
#include "rundlgs.h"
#include "screenservices.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"
#include "win/exports.h"

#include <cmath>

int16_t TreeWindowOpen = 0;
int32_t HolidaysCommand = 0;
int32_t HolidayMonthsKeyword = 0;
int32_t HolidayDaysKeyword = 0;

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

// The locations the weather-file choice lists.
constexpr float WeatherLatitudeMinimum = -66.5f;
constexpr float WeatherLatitudeMaximum = 66.5f;
constexpr float WeatherLongitudeMinimum = -180.0f;
constexpr float WeatherLongitudeMaximum = 180.0f;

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

bool InRange(UINT value, UINT first, UINT last)
{
    return value >= first && value <= last;
}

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

LRESULT RunWeatherDialog(CMainFrame* frame)
{
    CWeatherDlg dialog(WeatherLatitudeMinimum, WeatherLatitudeMaximum, WeatherLongitudeMinimum,
                       WeatherLongitudeMaximum, frame);
    int result = dialog.DoModal();
    CView* view = frame->GetActiveView();
    if (result == IDOK && view && view->IsKindOf(RUNTIME_CLASS(CLocateScrn))) {
        win::SayUnfinished("VELORA", "CMainFrame::ScreenButtonCommand", "the locate screen's map window");
        static_cast<CPanorixFormView*>(view)->OnRefreshAll();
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

LRESULT CMainFrame::ScreenButtonCommand(UINT id)
{
    if (id == TreeListCommand && ValidModel() && InRange(CurrentModuleState, 5, 34) && !TreeWindowOpen) {
        win::SayUnfinished("VELORA", "CMainFrame::ScreenButtonCommand", "the Tree List window");
        return 0;
    }
    if (id == AttachmentsCommand && ValidModel() && InRange(CurrentModuleState, 5, 35)) {
        OnAttachments();
        return 1;
    }
    if (id == CreateComponentCommand && ValidModel()) {
        OnCreateComponent();
        return 1;
    }
    if (id == WeatherCommand)
        return RunWeatherDialog(this);
    if (id == PolygonCommand)
        return RunPolygonDialog(this);
    if (id == HourlyReportCommand || id == ReportBlockCommand) {
        CHourlySelDlg dialog(id == HourlyReportCommand ? 1 : 0, this);
        return dialog.DoModal();
    }
    if (IsScheduleEditorPage(id)) {
        OpenScheduleEditor(this, 0, static_cast<int16_t>(id));
        return 1;
    }
    if (InRange(id, 31794, 31796)) {
        CWnd* parent = FocusParent();
        return parent ? parent->SendMessage(WM_STOREVALUE, id, 0) : 0;
    }
    if (id == InsertVertexCommand || id == RemoveVertexCommand ||
        InRange(id, InsertHolidayBeforeCommand, InsertHolidayAfterCommand)) {
        win::SayUnfinished("VELORA", "CMainFrame::ScreenButtonCommand", "the grids' list commands");
        return 0;
    }
    if (InRange(id, 31151, 31154)) {
        CView* view = GetActiveView();
        return view ? view->PostMessage(WM_STOREVALUE, id, 0) : 0;
    }
    if (int32_t command = CreationCommand(id))
        return CreateComponents(command, NavigationOwner(this), 1, 0, 0, this);
    FocusActiveView(this);
    return 0;
}

void CMainFrame::OnScreenButton(UINT id)
{
    ScreenButtonCommand(id);
}
