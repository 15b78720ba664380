/*
 * The building view: a form view whose content follows CurrentModuleState, showing a 3D scene
 * (state 4, and 5-12 when setting 511 is 1), a flat floor plan (13, and 5-12 otherwise), the plant
 * schematic (17-32) or a diagram screen. OnInitialUpdate sizes the data window, lays the view out
 * and, on a view's first update, creates its controls; OnDraw and WM_REBUILDSCREEN both go through
 * RebuildScreen, which brings geometry up to date, rebuilds stale controls and draws. Mouse
 * handlers pick components in 3D or on the plan, open a pop-up element list whose choice activates
 * a component and posts navigation to the main window, and turn control-drags in 3D into view
 * changes. Program-wide values sit in View and AvailableHeight, which a registered reset clears.
 */
#include "geometry/bldgscrn.h"

#include "base/drawing.h"
#include "base/editorstate.h"
#include "base/messages.h"
#include "base/utilities.h"
#include "geometry/bldgservices.h"
#include "geometry/geometryservices.h"
#include "geometry/geometryviews.h"
#include "plan/geometrysettings.h"
#include "plan/plantree.h"
#include "screens/controlservices.h"
#include "screens/frameservices.h"
#include "screens/iconbtn.h"
#include "screens/kapcombo.h"
#include "screens/kapedit.h"
#include "screens/kaplistbox.h"
#include "screens/moduleviews.h"
#include "screens/screenpaint.h"
#include "screens/screenservices.h"
#include "screens/valuetext.h"

#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "panorix/pxconfig.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <optional>

IMPLEMENT_DYNCREATE(CBldgScrn, CPanorixFormView)

BEGIN_MESSAGE_MAP(CBldgScrn, CPanorixFormView)
ON_MESSAGE(WM_REBUILDSCREEN, OnRebuildScreen)
ON_WM_CTLCOLOR()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_MESSAGE(WM_DRAWCTRLFRAME, OnDrawCtrlFrame)
ON_MESSAGE(WM_REDRAWLABEL, OnRedrawLabel)
ON_LBN_SELCHANGE(BuildingElementListId, OnElementListSelect)
ON_MESSAGE(WM_FILLELEMLIST, OnFillElemList)
ON_LBN_SELCHANGE(ElementListSelectId, OnPlantElementChoice)
ON_LBN_SELCHANGE(ElementListActivateId, OnPlantElementChoice)
END_MESSAGE_MAP()

namespace {

// The building view's program-wide values.
struct BuildingViewState {
    // Set by the constructor and cleared at the end of the first OnInitialUpdate, so each new view
    // creates its controls once and later updates only refresh.
    int16_t firstUpdate = 1;
    // The first RebuildScreen from OnDraw receives this as skipControls, so the first paint does
    // not redraw the controls.
    int16_t firstDraw = 1;
    // Window of the open pop-up element list; ElementList looks it up again rather than keeping a
    // pointer.
    HWND elementList = HWND();
    // The left panel has room for the coordinate boxes.
    int16_t roomForCoordinates = 0;
    // Recomputed on every rebuild from the active SPACE reference; plan coordinates are shown only
    // while it is nonzero.
    int16_t spaceExists = 0;
    // The schematic of the plant is drawn with the view.
    int16_t plantDraw = 1;
    // Command numbers looked up by name; 0 while unknown.
    int32_t fixedShade = 0;
    int32_t buildingShade = 0;
    int32_t space = 0;
    int16_t commandsResolved = 0;
};

// A single instance shared by every CBldgScrn object.
BuildingViewState View;

void ResetBuildingViewState()
{
    // Value-initialising brings back the member defaults, so firstUpdate, firstDraw and plantDraw
    // return to 1.
    View = {};
    CBldgScrn::AvailableHeight = 0;
}

// Registration runs during static initialisation; the bool exists only so the call happens.
[[maybe_unused]] const bool BuildingViewResetRegistered = RegisterStateReset(&ResetBuildingViewState);

// FIXED-SHADE, BUILDING-SHADE and SPACE, looked up once; marked resolved
// only when all three are known.
void ResolveShadeAndSpaceCommands()
{
    // Once all three are known no further lookups happen; until then each constructor and each
    // rebuild tries again.
    if (View.commandsResolved)
        return;
    auto look = [](const char* name) -> int32_t {
        VynInfo info;
        info.commandName = name;
        // A failed lookup yields 0, which keeps commandsResolved false.
        return GETVYNINFO(&info, 1) ? info.command : 0;
    };
    View.fixedShade = look("FIXED-SHADE");
    View.buildingShade = look("BUILDING-SHADE");
    View.space = look("SPACE");
    // Each of the three must be positive for the lookups to stop.
    View.commandsResolved = View.fixedShade > 0 && View.buildingShade > 0 && View.space > 0;
}

// Both ends are included.
bool InRange(int value, int first, int last)
{
    return value >= first && value <= last;
}

bool PlantState(int16_t state)
{
    return InRange(state, 17, 32);
}

// Setting ids read through the project settings.
constexpr int16_t PlanThreeDSetting = 511;
constexpr int16_t ShadeCommandSetting = 451;
// Setting 451 at this value: the data controls follow every drag step.
constexpr int16_t ShadeFollowsDrag = 3;
// The plant schematic's first control.
constexpr UINT PlantControlId = 31650;

} // namespace

// Written by LayoutView and read where controls and the plant schematic are sized.
int16_t CBldgScrn::AvailableHeight = 0;

// Maps a plan hit to the command id HitTestPlan posts. wallKind is the element code's offset from
// PlanCodeWall, e.g. a wall-class hit whose element code is PlanCodeWall + 1 gives 266; a space
// gives 269 in state 13 and 262 elsewhere. 0 means no command, and HitTestPlan then does nothing.
UINT PlanElementGoToCommand(int16_t elementCode, int16_t classCode, int16_t state)
{
    const int16_t wallKind = static_cast<int16_t>(elementCode - PlanCodeWall);
    switch (classCode) {
    case PlanClassFloor:
        return 261;
    case PlanClassSpace:
        return state == 13 ? 269 : 262;
    case PlanClassWall:
        return wallKind == 0 ? 263 : wallKind == 1 ? 266 : wallKind == 2 ? 268 : 0;
    case PlanClassWindow:
        return wallKind == 0 ? 264 : wallKind == 1 ? 267 : 0;
    case PlanClassDoor:
        return 265;
    default:
        return 0;
    }
}

CBldgScrn::CBldgScrn() : CPanorixFormView(ModuleViewTemplate)
{
    // States 5 to 35 get navigation flags 11, others 10; MainFrameBarsHeight later takes them to
    // size the view.
    m_nNavBarFlags = InRange(CurrentModuleState, 5, 35) ? 11 : 10;
    View.firstUpdate = 1;
    View.firstDraw = 1;
    ClearPlanRegions();
    ResolveShadeAndSpaceCommands();
}

CBldgScrn::~CBldgScrn()
{
    m_threeD.Close();
}

CDocument* CBldgScrn::PlanDocument() const
{
    // GetDocument is not const, hence the cast.
    return const_cast<CBldgScrn*>(this)->GetDocument();
}

int16_t CBldgScrn::Setting(int16_t id) const
{
    auto* value = static_cast<const int16_t*>(ProjectSettingOf(PlanDocument(), id));
    // An absent setting reads as 0.
    return value ? *value : 0;
}

// State 4 is always 3D; states 5-12 are 3D only when the current project's setting 511 is 1; every
// other state never is.
bool CBldgScrn::ThreeDState(int16_t state)
{
    if (state == 4)
        return true;
    if (!InRange(state, 5, 12))
        return false;
    auto* threeD = static_cast<const int16_t*>(CurrentProjectSetting(PlanThreeDSetting));
    return threeD && *threeD == 1;
}

bool CBldgScrn::FlatPlanState(int16_t state)
{
    // Together with ThreeDState this puts each of states 5-12 in exactly one of the two modes.
    return state == 13 || (InRange(state, 5, 12) && !ThreeDState(state));
}

CRect CBldgScrn::DiagramClientRect()
{
    CRect client;
    GetClientRect(&client);
    // The data window takes its height from the bottom of the diagram area.
    if (MainFrameDataWindowShown())
        client.bottom -= m_nDataWindowHeight;
    return client;
}

CRect CBldgScrn::ThreeDTarget()
{
    // In the plan states the 3D scene draws into the area LayoutView set right of the left panel.
    return CurrentModuleState == 4 ? DiagramClientRect() : m_threeDPlanArea;
}

// Set-up

namespace {

// A binding reference that names no component: the controls of a window
// screen whose wall has no window read nothing.
constexpr int32_t NoComponentReference = -2;

// The window screens (8 in exterior walls, 11 in interior walls) show a
// window of the active wall of their kind. When the active window stands in
// another wall, that wall's first window takes its place; TRUE when the
// wall has none.
BOOL ActiveWallHasNoWindow(int16_t state)
{
    // Only the window screens 8 and 11 are checked; any other state reports FALSE.
    if (state != 8 && state != 11)
        return FALSE;
    // State 8's wall is state 7's command, state 11's is state 10's.
    int32_t wall = GETACTIVEVYNREFERENCE(ModuleStateToCommand(state == 8 ? 7 : 10));
    int32_t windowCommand = ModuleStateToCommand(state);
    // No active wall or no known command: nothing to check.
    if (wall <= 0 || windowCommand <= 0)
        return FALSE;
    // Re-activating the wall makes its first window active; the check below then tells whether it
    // has one.
    if (GETVYNPARENTREFIDX(GETACTIVEVYNREFERENCE(windowCommand)) != wall)
        SETACTIVEVYNREFERENCE(wall, 0, 1);
    return GETVYNPARENTREFIDX(GETACTIVEVYNREFERENCE(windowCommand)) != wall;
}

// The view's controls bound to the command show no component and take no
// input.
void ShowNoComponent(CWnd* view, int32_t command)
{
    // Walks only the view's direct children.
    for (CWnd* child = view->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        BindingRecord* binding = nullptr;
        // Only CKAPEdit and CKAPComboBox children carry a binding that is looked at here.
        if (auto* edit = dynamic_cast<CKAPEdit*>(child))
            binding = &edit->m_binding;
        else if (auto* combo = dynamic_cast<CKAPComboBox*>(child))
            binding = &combo->m_binding;
        if (!binding || binding->command != command)
            continue;
        // Refreshing after the reference change shows no value before the control is disabled.
        binding->reference = NoComponentReference;
        child->SendMessage(WM_REFRESHVALUE, 0, 0);
        child->EnableWindow(FALSE);
    }
}

} // namespace

void CBldgScrn::OnInitialUpdate()
{
    const int16_t state = CurrentModuleState;
    // Before the form view makes the module's component active with its
    // parents.
    BOOL noWindow = View.firstUpdate && ActiveWallHasNoWindow(state);
    CPanorixFormView::OnInitialUpdate();
    const CPXDataWin* dataWindow = PXGETDATAWINDOW(state, -1);
    // Screen height left after the menu and the frame's bars for these flags.
    const int available =
        GetSystemMetrics(SM_CYFULLSCREEN) - GetSystemMetrics(SM_CYMENU) - MainFrameBarsHeight(m_nNavBarFlags);
    // A state without a data window gets height 0.
    m_nDataWindowHeight = dataWindow ? DataWindowPixels(*dataWindow, available, ScreenScaleOn) : int16_t{0};
    // Needs m_nDataWindowHeight, set just above.
    LayoutView();
    if (View.firstUpdate) {
        if (InRange(state, 5, 12)) {
            // The module's active component is set active again with arguments 1, 1 on the first
            // update.
            int32_t active = GETACTIVEVYNREFERENCE(ModuleStateToCommand(state));
            if (active > 0)
                SETACTIVEVYNREFERENCE(active, 1, 1);
        }
        if (InRange(state, 5, 13))
            LoadPlanDisplayColors(); // a hand-edited VELORA.INI shows from the screen's next visit
        CreateScreenControls(this);
        // After CreateScreenControls, so the controls to blank exist.
        if (noWindow)
            ShowNoComponent(this, ModuleStateToCommand(state));
        // States 5-12 share diagram screen 5, plant states use PlantDiagramState, 34 uses 33, and
        // any other state its own number.
        if (InRange(state, 5, 12))
            SetDiagramScreen(5);
        else if (PlantState(state))
            SetDiagramScreen(PlantDiagramState);
        else if (state == 34)
            SetDiagramScreen(33);
        else
            SetDiagramScreen(state);
        // The plant schematic's buttons take the place of the diagram controls when
        // PlantDiagramState is 17.
        if (PlantState(state) && PlantDiagramState == 17)
            LayOutPlantSchematic();
        else
            CreateDiagramControls(this);
        View.firstUpdate = 0;
    } else {
        // A later update of the same view keeps its controls and only reloads their values and
        // grids.
        OnRefreshAll();
        OnReloadGrids(0, 0);
    }
    // 3D is prepared for every state that ThreeDState can report true.
    if (InRange(state, 4, 12))
        m_threeD.Init();
    ViewDrawnFlag = 0;
    PopupListOpen = 0;
    View.plantDraw = 1;
}

void CBldgScrn::LayoutView()
{
    const int16_t state = CurrentModuleState;
    // Worked out afresh each time from the bars the frame shows, so that a
    // layout repeated while the data window is shown takes its height once.
    int available =
        GetSystemMetrics(SM_CYFULLSCREEN) - GetSystemMetrics(SM_CYMENU) - MainFrameBarsHeight(m_nNavBarFlags);
    if (MainFrameDataWindowShown())
        available -= m_nDataWindowHeight;
    // Narrowed to 16 bits for the static that other code reads.
    AvailableHeight = static_cast<int16_t>(available);
    if (InRange(state, 5, 13)) {
        // Plan states scale by character size against the design's.
        m_dFactorX = ScreenCharWidth / static_cast<double>(DesignCharWidth);
        m_dFactorY = ScreenCharHeight / static_cast<double>(DesignCharHeight);
        // The 3D area starts right of the 150-unit left panel with a 5-pixel border.
        m_threeDPlanArea.SetRect(ScaleX(150) + 5, 5, FullScreenWidth - 5, available - 5);
        m_nSeparatorX = static_cast<int16_t>(ScaleX(175));
        m_nSeparatorY = static_cast<int16_t>(available - ScaleY(30));
        // The plan area sits inside the separators, inset by amounts that scale with the screen
        // size.
        m_planArea.SetRect(m_nSeparatorX + static_cast<int>(ScreenSizeFactorX * 10.0),
                           static_cast<int>(ScreenSizeFactorY * 15.0),
                           FullScreenWidth - static_cast<int>(ScreenSizeFactorX * 15.0),
                           m_nSeparatorY - static_cast<int>(ScreenSizeFactorY * 10.0));
        // The region is rebuilt from the new rectangle on each layout; the old one is freed first.
        delete m_pPlanAreaRgn;
        m_pPlanAreaRgn = new CRgn;
        m_pPlanAreaRgn->CreateRectRgnIndirect(&m_planArea);
        // Boxes 0-1 near the panel's bottom serve the 3D-capable states, boxes 2-3 near its top
        // state 13.
        m_coordinateBoxes[0] = ScaleRect(25, 239, 70, 257);
        m_coordinateBoxes[1] = ScaleRect(95, 239, 140, 257);
        m_coordinateBoxes[2] = ScaleRect(25, 21, 70, 39);
        m_coordinateBoxes[3] = ScaleRect(95, 21, 140, 39);
        // State 13 always has room; the others only when the scaled 260 units fit within the
        // diagram height.
        View.roomForCoordinates = state == 13 || ScaleY(260) < DiagramClientRect().Height();
        return;
    }
    // Other states scale x by screen width and y by a per-state design height; e.g. 622 pixels
    // available in a plant state gives a y factor of 2.0.
    m_dFactorX = FullScreenWidth / static_cast<double>(DesignScreenWidth);
    if (PlantState(state))
        m_dFactorY = available / 311.0;
    else if (state == 3)
        m_dFactorY = available / 461.0;
    else if (state == 35)
        m_dFactorY = available / 437.0;
    else
        m_dFactorY = available / 336.0;
}

void CBldgScrn::CreateDiagramControls(CWnd* parent)
{
    // The air-side diagram leaves out the way to the zones of a SYSTEM that
    // has none.
    bool withoutZones = false;
    if (m_nDiagramScreen == 33) {
        int32_t command = ModuleStateToCommand(33);
        // A SYSTEM with zero children or assignments drops the icon button whose precision is 34.
        withoutZones =
            VYNGETNUMCHILDRENANDORASSIGNMENTS(command, GETACTIVEVYNREFERENCE(command), 0, 1, 0) == 0;
    }
    const RecordPlacement placement{.controlWidth = FullScreenWidth,
                                    .controlHeight = AvailableHeight,
                                    .grids = TRUE,
                                    .gridWidth = FullScreenWidth,
                                    .gridHeight = AvailableHeight};
    // Non-icon records go through CreateRecordControl; icon buttons are made directly with the
    // view's scale factors.
    ForEachDiagramRecord(m_nDiagramScreen, [&](const CPXControl& record) {
        if (record.m_nType != ControlTypeIconButton) {
            CreateRecordControl(parent, record, placement);
            return;
        }
        if (!(withoutZones && record.m_nPrecision == 34))
            CKAPIconBtn::CreateForItem(parent, record, m_dFactorX, m_dFactorY);
    });
    // Cleared so RebuildScreen does not rebuild these controls again until the core marks them
    // stale.
    TheCoreState.DiagramDataChanged = 0;
}

// Drawing

void CBldgScrn::OnDraw(CDC* dc)
{
    // A paint that comes after the program's drawing objects went draws
    // nothing.
    if (!SharedDrawing)
        return;
    // While the pop-up list is open the screen is not rebuilt behind it.
    if (!PopupListOpen) {
        if (MainFrameDataWindowShown())
            DrawDataWindow(dc);
        // Only the very first paint passes TRUE and so leaves the controls undrawn.
        const BOOL first = View.firstDraw;
        View.firstDraw = 0;
        RebuildScreen(first, dc);
    }
    const int16_t state = CurrentModuleState;
    // Coordinates are redrawn after a paint only under the same conditions OnMouseMove uses.
    if (!FlatPlanState(state) || !View.roomForCoordinates || !View.spaceExists || TreeWindowOpen)
        return;
    CPoint pointer;
    ::GetCursorPos(&pointer);
    ScreenToClient(&pointer);
    // A pointer outside the plan still calls through while coordinates are shown, so the boxes get
    // blanked.
    if ((m_pPlanAreaRgn && m_pPlanAreaRgn->PtInRegion(pointer)) || m_bCoordinatesShown)
        ShowPlanCoordinates(pointer);
}

LRESULT CBldgScrn::OnRebuildScreen(WPARAM, LPARAM)
{
    // FALSE redraws the controls after the view.
    RebuildScreen(FALSE);
    return 1;
}

void CBldgScrn::RebuildScreen(BOOL skipControls, CDC* paintDC)
{
    // Drawn from the model's geometry as it is, whoever changed it.
    BringGeometryViewsUpToDate();
    const int16_t state = CurrentModuleState;
    ResolveShadeAndSpaceCommands();
    // An active SPACE reference of 0 or less means no space.
    View.spaceExists = GETACTIVEVYNREFERENCE(View.space) > 0;
    CRect client = DiagramClientRect();
    // Without a paint DC a client DC of its own is made, released when the function returns.
    std::optional<CClientDC> own;
    CDC* dc = paintDC;
    if (!dc)
        dc = &own.emplace(this);
    CRect painted;
    // A paint counts as whole when no paint DC was passed or the clip box covers the whole diagram
    // area; a paint clipped to one control's strip is not whole.
    const bool whole = !paintDC || (dc->GetClipBox(&painted) != NULLREGION && (painted & client) == client);

    if (state == 4) {
        // The scene is rebuilt only when the 3D flags changed, then drawn each time.
        if (m_threeD.FlagsChanged()) {
            m_threeD.Reset();
            m_threeD.SetupScene(this);
        }
        m_threeD.Draw(dc, client);
    } else {
        // Layout is recomputed on every rebuild, so a shown or hidden data window takes effect
        // here.
        LayoutView();
        const bool airSide = state == 33 || state == 34;
        // The core marks the diagram's controls and the plant's layout stale
        // after modifications.
        if (airSide && TheCoreState.DiagramDataChanged) {
            DestroyDiagramControls();
            CreateDiagramControls(this);
        } else if (PlantState(state) && PlantDiagramState == 17) {
            CWnd* plantControl = GetDlgItem(PlantControlId);
            // Rebuilt when there is no schematic yet, the core flagged it, or SyncPlantComponent
            // returns 0.
            if (!plantControl || TheCoreState.PlantDataChanged || PlantLayoutMustChange()) {
                if (plantControl)
                    DestroyDiagramControls();
                ResetDBNavBarSelections();
                if (CWnd* frame = GetParentFrame())
                    ::RedrawWindow(frame->m_hWnd, nullptr, HRGN(),
                                   RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
                LayOutPlantSchematic();
                // Cleared after the new layout so the next rebuild does not lay it out again.
                TheCoreState.PlantDataChanged = 0;
                // An old schematic's band and labels go with it: the whole
                // view is painted again, not only the part this paint was
                // for.
                if (plantControl)
                    Invalidate();
            }
        }
        DrawDiagramWindow(dc, m_dFactorX, m_dFactorY, m_nDiagramScreen, -1);
        if (InRange(state, 5, 13)) {
            client.left += ScaleX(150);
            // The floor plan is drawn right of the 150-unit panel.
            DrawFloorPlan(dc, client);
        } else if (PlantState(state) && PlantDiagramState == 17 && View.plantDraw) {
            DrawPlantSchematic(dc);
        }
    }
    // Only whole paints in 3D or flat-plan states are reported as drawn.
    if (whole && (ThreeDState(state) || FlatPlanState(state)))
        NoteGeometryViewDrawn();
    ViewDrawnFlag = 1;
    if (skipControls)
        return;
    // Each record with a nonzero id whose window exists gets its frame and client redrawn at once.
    ForEachDiagramRecord(m_nDiagramScreen, [this](const CPXControl& record) {
        if (HWND window = record.m_nID ? ::GetDlgItem(m_hWnd, record.m_nID) : HWND())
            ::RedrawWindow(window, nullptr, HRGN(), RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    });
}

void CBldgScrn::ShowPlanCoordinates(CPoint point)
{
    CClientDC dc(this);
    CFont* font = dc.SelectObject(GetStyleFont(FontNormal, 0, 0));
    dc.SetBkColor(::GetSysColor(COLOR_BTNFACE));
    // State 13 writes to the top boxes 2-3, every other state to boxes 0-1.
    const CRect* boxes = CurrentModuleState == 13 ? &m_coordinateBoxes[2] : &m_coordinateBoxes[0];
    // Single spaces blank the boxes when the pointer has left the plan.
    CString texts[2] = {" ", " "};
    if (m_pPlanAreaRgn && m_pPlanAreaRgn->PtInRegion(point)) {
        // In 64 bits: a wide plan window times the area's pixels need not
        // fit in 32.
        const int64_t width = m_planArea.Width();
        const int64_t height = m_planArea.Height();
        const int64_t spanX = static_cast<int64_t>(m_planWindow[PlanMaxX]) - m_planWindow[PlanMinX];
        const int64_t spanY = static_cast<int64_t>(m_planWindow[PlanMaxY]) - m_planWindow[PlanMinY];
        int64_t x = 0;
        int64_t y = 0;
        if (width > 0 && height > 0) {
            // Linear mapping with y inverted: for an area left 200, width 400, window x 0 to
            // 40000, pointer x 300 gives 40000 × 100 / 400 = 10000.
            x = spanX * (point.x - m_planArea.left) / width + m_planWindow[PlanMinX];
            y = spanY * (m_planArea.bottom - point.y) / height + m_planWindow[PlanMinY];
        }
        FormatLongWithCommas(texts[0], static_cast<int32_t>(x), TRUE);
        FormatLongWithCommas(texts[1], static_cast<int32_t>(y), TRUE);
        // Stays set so the next call after leaving the plan blanks the boxes.
        m_bCoordinatesShown = 1;
    } else {
        m_bCoordinatesShown = 0;
    }
    for (int i = 0; i < 2; ++i) {
        dc.ExtTextOut(boxes[i].left + 1, boxes[i].top, ETO_OPAQUE, &boxes[i], texts[i], texts[i].GetLength(),
                      nullptr);
        // The shown texts are kept in the view.
        m_coordinateTexts[i] = texts[i];
    }
    dc.SelectObject(font);
}

HBRUSH CBldgScrn::OnCtlColor(CDC* dc, CWnd* window, UINT type)
{
    // The diagram background brush wins when DiagramBackgroundColor supplies one.
    if (HBRUSH brush = DiagramBackgroundColor(dc, window, type, DefaultDialogBackground))
        return brush;
    return CPanorixFormView::OnCtlColor(dc, window, type);
}

// The pop-up element list

CKAPElemListBox* CBldgScrn::ElementList()
{
    // Null when no list is open.
    return CKAPElemListBox::Live(View.elementList);
}

void CBldgScrn::CloseElementList()
{
    PopupListOpen = 0;
    CKAPElemListBox* open = ElementList();
    // The parent is taken before closing so it can be repainted afterwards.
    HWND parent = open ? ::GetParent(open->m_hWnd) : HWND();
    CKAPElemListBox::Close(View.elementList);
    if (parent)
        ::RedrawWindow(parent, nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CBldgScrn::OpenElementList(CPoint at, const CStringArray& labels, const CLongArray& references,
                                CPoint middle)
{
    // At most one list is open at a time.
    CloseElementList();
    const CSize size = CKAPElemListBox::SizeForRows(static_cast<int>(references.GetSize()));
    CRect place(at, size);
    // The list opens toward the middle: at (700, 100) with middle (400, 300) and size 200 × 150 it
    // spans (500, 100) to (700, 250).
    if (at.x > middle.x)
        place.OffsetRect(-size.cx, 0);
    if (at.y > middle.y)
        place.OffsetRect(0, -size.cy);
    auto* list = new CKAPElemListBox;
    // On failure the list is freed and PopupListOpen stays 0 from the close above.
    if (!list->Create(CKAPElemListBox::PopupStyle, place, this, BuildingElementListId, 0, 0, FontNormal, 0, 1,
                      0)) {
        delete list;
        return;
    }
    // One tab stop, 31/4 of the dialog base width, separates a label's text before and after its
    // tab.
    const int tabStop = LOWORD(::GetDialogBaseUnits()) * 31 / 4;
    list->SendMessage(LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
    for (int i = 0; i < references.GetSize(); ++i) {
        int entry = list->AddString(labels[i]);
        // Each row carries its component reference.
        list->SetItemData(entry, static_cast<DWORD>(references[i]));
    }
    View.elementList = list->m_hWnd;
    PopupListOpen = 1;
    list->SetFocus();
}

void CBldgScrn::OnElementListSelect()
{
    CKAPElemListBox* list = ElementList();
    if (!list)
        return;
    int selected = list->GetCurSel();
    if (selected < 0)
        return;
    auto reference = static_cast<int32_t>(list->GetItemData(selected));
    // A row with reference 0 leaves the list open and does nothing.
    if (reference == 0)
        return;
    const int16_t state = CurrentModuleState;
    uint16_t target = 0;
    int32_t command = 0;
    // Only positive references are activated and mapped to a navigation target; others close the
    // list with no target.
    if (reference > 0) {
        command = GETVYNCOMMANDFROMREFERENCE(reference);
        if (GETACTIVEVYNREFERENCE(command) != reference) {
            SETACTIVEVYNREFERENCE(reference, 0, 1);
            if (ThreeDState(state))
                m_threeD.SetHighlight();
        }
        target = CommandToNavTarget(command);
    }
    CloseElementList();
    if (!target)
        return;
    // Choosing a shade component stores setting 451 as 2 for FIXED-SHADE and 1 for BUILDING-SHADE.
    if (command == View.fixedShade || command == View.buildingShade) {
        int16_t shade = command == View.fixedShade ? 2 : 1;
        SetProjectSetting(GetDocument(), &shade, ShadeCommandSetting);
    }
    // From the flat plan, navigation to screen 5 goes to 13 instead.
    if (target == 5 && state == 13)
        target = 13;
    if (CWnd* frame = AfxGetMainWnd())
        frame->PostMessage(WM_NAVIGATE, target);
}

// The mouse

void CBldgScrn::OnLButtonDown(UINT flags, CPoint point)
{
    const int16_t state = CurrentModuleState;
    if (ThreeDState(state)) {
        // In 3D a control-click starts a drag and a plain click picks; on the flat plan the list
        // closes and only clicks right of and above the separators are hit-tested.
        if (flags & MK_CONTROL)
            BeginDrag(m_bLeftDrag, point);
        else
            PickInThreeD(point);
    } else if (FlatPlanState(state)) {
        CloseElementList();
        if (point.x > m_nSeparatorX && point.y < m_nSeparatorY)
            HitTestPlan(point);
    }
    CPanorixFormView::OnLButtonDown(flags, point);
}

void CBldgScrn::OnRButtonDown(UINT flags, CPoint point)
{
    // A right drag starts only with Control held in 3D.
    if (ThreeDState(CurrentModuleState) && (flags & MK_CONTROL))
        BeginDrag(m_bRightDrag, point);
    CPanorixFormView::OnRButtonDown(flags, point);
}

void CBldgScrn::BeginDrag(int16_t& drag, CPoint point)
{
    // The drag shows the scene's outline until it ends.
    drag = 1;
    m_lastPoint = point;
    CClientDC dc(this);
    m_threeD.Outline(&dc, ThreeDTarget());
    ViewDrawnFlag = 1;
}

void CBldgScrn::EndDrag(int16_t& drag)
{
    // A button-up without a drag does nothing.
    if (!drag)
        return;
    drag = 0;
    CClientDC dc(this);
    m_threeD.Draw(&dc, ThreeDTarget());
    ViewDrawnFlag = 1;
    RefreshAfterDrag();
}

void CBldgScrn::OnLButtonUp(UINT flags, CPoint point)
{
    EndDrag(m_bLeftDrag);
    CPanorixFormView::OnLButtonUp(flags, point);
}

void CBldgScrn::OnRButtonUp(UINT flags, CPoint point)
{
    EndDrag(m_bRightDrag);
    CPanorixFormView::OnRButtonUp(flags, point);
}

void CBldgScrn::RefreshAfterDrag()
{
    // Only state 4 with setting 451 at 3 refreshes after a drag.
    if (CurrentModuleState == 4 && Setting(ShadeCommandSetting) == ShadeFollowsDrag)
        OnRefreshAll();
}

void CBldgScrn::OnMouseMove(UINT flags, CPoint point)
{
    // Every real change of the pointer's position counts as a movement.
    if (point == m_lastPoint)
        return;
    const int16_t state = CurrentModuleState;
    if (ThreeDState(state)) {
        // DragStep returns at once when no drag is running.
        DragStep(point, flags);
    } else if (FlatPlanState(state) && View.roomForCoordinates && View.spaceExists && !TreeWindowOpen &&
               ((m_pPlanAreaRgn && m_pPlanAreaRgn->PtInRegion(point)) || m_bCoordinatesShown)) {
        ShowPlanCoordinates(point);
    }
    // Updated after handling so each step measures from the previous position.
    m_lastPoint = point;
}

void CBldgScrn::DragStep(CPoint point, UINT flags)
{
    // A left drag is handled before a right one.
    const bool left = m_bLeftDrag != 0;
    if (!left && !m_bRightDrag)
        return;
    CClientDC dc(this);
    if (flags & (left ? MK_LBUTTON : MK_RBUTTON)) {
        CDocument* document = GetDocument();
        if (left) {
            // Left drag: tilt by half the upward movement, rotate by half the rightward; from
            // (100, 100) to (110, 90) both change by 5. Right drag: distance by ten times the
            // upward movement, view angle by a fifth of the leftward.
            ChangeProjectView(document, ViewChange::Tilt,
                              static_cast<int16_t>((m_lastPoint.y - point.y) / 2));
            ChangeProjectView(document, ViewChange::Rotate,
                              static_cast<int16_t>((point.x - m_lastPoint.x) / 2));
        } else {
            ChangeProjectView(document, ViewChange::Distance,
                              static_cast<int16_t>((m_lastPoint.y - point.y) * 10));
            ChangeProjectView(document, ViewChange::ViewAngle,
                              static_cast<int16_t>((m_lastPoint.x - point.x) / 5));
        }
        m_threeD.Outline(&dc, ThreeDTarget());
    } else {
        // The button went up outside the view: the drag ends here.
        m_threeD.Draw(&dc, ThreeDTarget());
        (left ? m_bLeftDrag : m_bRightDrag) = 0;
    }
    ViewDrawnFlag = 1;
    // Right drags always refresh; left drags only under RefreshAfterDrag's condition.
    if (left)
        RefreshAfterDrag();
    else
        OnRefreshAll();
}

void CBldgScrn::PickInThreeD(CPoint point)
{
    // Repeated references are listed once, first occurrence kept; nothing opens when nothing was
    // hit.
    CLongArray found;
    {
        CClientDC dc(this);
        m_threeD.SelectPoint(&dc, point, found);
    }
    CStringArray labels;
    CLongArray references;
    for (int i = 0; i < found.GetSize(); ++i) {
        const int32_t reference = found[i];
        bool listed = false;
        for (int j = 0; j < references.GetSize() && !listed; ++j)
            listed = references[j] == reference;
        if (listed)
            continue;
        CString label;
        FormatComponentLabel(reference, label, 0);
        labels.Add(label);
        references.Add(reference);
    }
    if (references.GetSize() > 0)
        OpenElementList(point, labels, references, CPoint(FullScreenWidth / 2, UsableScreenHeight / 2));
}

bool CBldgScrn::ActivateComponent(int32_t reference)
{
    // Returns false without touching focus when the component is already active.
    if (GETACTIVEVYNREFERENCE(GETVYNCOMMANDFROMREFERENCE(reference)) == reference)
        return false;
    // The focused data-entry control stores its pending value as the focus
    // leaves it for its neighbour.
    HWND focus = ::GetFocus();
    if (focus && focus != m_hWnd && ::IsChild(m_hWnd, focus)) {
        HWND control = focus;
        // Climbs from the focused window to the view's direct child holding it.
        while (::GetParent(control) != m_hWnd)
            control = ::GetParent(control);
        HWND next = ::GetWindow(control, GW_HWNDNEXT);
        if (!next)
            next = ::GetWindow(control, GW_HWNDPREV);
        ::SetFocus(next ? next : m_hWnd);
    }
    SETACTIVEVYNREFERENCE(reference, 0, 1);
    return true;
}

void CBldgScrn::HitTestPlan(CPoint point)
{
    const std::vector<PlanHit> hits = PlanHitTest(point);
    if (hits.empty())
        return;
    // A single hit activates its component and posts its command, even when it was already active.
    if (hits.size() == 1) {
        const PlanHit& hit = hits.front();
        UINT command = PlanElementGoToCommand(hit.elementCode, hit.classCode, CurrentModuleState);
        if (!command)
            return;
        ActivateComponent(hit.reference);
        if (CWnd* frame = AfxGetMainWnd())
            frame->PostMessage(WM_COMMAND, command);
        return;
    }
    // Several hits open a list only while a floor is current.
    if (!CurrentPlanFloor)
        return;
    CStringArray labels;
    CLongArray references;
    for (const PlanHit& hit : hits) {
        // Each label reads as element, class and then, after a tab, the component's name.
        CString label;
        if (const char* element = PXGETSTRING(hit.elementCode))
            label = element;
        if (hit.classCode > 0)
            if (const char* kind = PXGETSTRING(hit.classCode)) {
                label += " ";
                label += kind;
            }
        label += "\t";
        if (const char* name = GetComponentName(hit.command, hit.reference))
            label += name;
        labels.Add(label);
        references.Add(hit.reference);
    }
    // The list opens toward the plan area's centre.
    OpenElementList(point, labels, references, m_planArea.CenterPoint());
}
