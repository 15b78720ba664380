/*
 * Implements the editor's main frame window, which owns a status bar, two navigation bars and a
 * database navigation bar, and holds one view at a time in its pane. SwitchView replaces that
 * view, swaps the menu the new view names, and flips only the bars whose flag bits differ between
 * the old and new views. RecalcLayout places the bars and then either shows a screen-built view's
 * data controls or shifts them by the height of the bar that changed; ToggleBar sets m_layoutMode
 * to a bar's mode for that one layout and then puts it back to DataWindow. The free functions in
 * namespace app reach the frame and the current project through GetMainFrame and are written into
 * the FrameServices record while this file's globals initialize. Navigation, screen buttons and
 * component commands are forwarded to function pointers in TheAppServices() and do nothing while
 * those pointers are unset.
 */
#include "app/mainframe.h"

#include "app/appservices.h"
#include "app/projectopendlg.h"
#include "app/veloraapp.h"
#include "app/veloradoc.h"
#include "base/drawing.h"
#include "base/editorstate.h"
#include "base/inifile.h"
#include "base/utilities.h"
#include "geometry/bldgservices.h"
#include "geometry/geometryviews.h"

#include "res/veloraids.h"
#include "screens/frameservices.h"
#include "screens/kapcontrols.h"
#include "screens/kapdlg.h"
#include "screens/kaptabdlg.h"
#include "screens/moduleviews.h"
#include "screens/panorixformview.h"
#include "screens/screenservices.h"
#include "screens/sitemap.h"
#include "screens/vlmenu.h"

#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "tessaro/tessaro.h"

#include "win/help.h"

#include <cstdio>
#include <vector>

// These names alias fields of TheCoreState. The three LastPane values cache what each status pane
// last showed, so UpdateStatusPanes rewrites a pane only when its value changes. The two switches
// are always passed together to TESSAROSETEXPERRFILEFLAGS.
constinit int32_t& LastPaneCommand = TheCoreState.LastPaneCommand;
constinit int32_t& LastPaneKeyword = TheCoreState.LastPaneKeyword;
constinit int32_t& LastPaneValueStatus = TheCoreState.LastPaneValueStatus;
constinit int16_t& ExpressionListingSwitch = TheCoreState.ExpressionListingSwitch;
constinit int16_t& FlushExpressionFileSwitch = TheCoreState.FlushExpressionFileSwitch;

namespace {

// The project setting that Evaluate All Components hands on.
constexpr int16_t EvaluationSettingId = 21;

// The targets of Edit, Project Data and Edit, Floor.
constexpr UINT ProjectDataDialog = 2517;
constexpr UINT FloorEditState = 14;

// The bars' child ids.
constexpr UINT IdNavBar = ModuleNavBarId;
constexpr UINT IdNavBar2 = BuildingNavBarId;
constexpr UINT IdDBNavBar = DBNavBarId;
constexpr DWORD NavBarStyle = 0x2800;

// The flag bits the views answer.
constexpr int16_t FlagDBNavBar = 1;
constexpr int16_t FlagNavBar = 2;
constexpr int16_t FlagAltPlacement = 4;
constexpr int16_t FlagNavBar2 = 8;
// FlagAltPlacement and FlagReserved have no bar of their own. GetBarsHeight still counts each of
// them as a bar of usual height when its bit is set.
constexpr int16_t FlagReserved = 16;

// Takes null and returns FALSE. It is true for CPanorixFormView and any class derived from it;
// these views are always rebuilt by SwitchView, even when the class is unchanged.
BOOL IsScreenBuiltView(CWnd* view)
{
    return view && view->IsKindOf(RUNTIME_CLASS(CPanorixFormView));
}

// The height of a bar's window as last placed (0 before it ever was).
int BarHeight(CControlBar& bar)
{
    // A bar whose Create failed has no window and counts as 0. A hidden bar still reports the
    // height it was last placed at, which DataWindowShift relies on after the bar has just been
    // hidden.
    if (!bar.m_hWnd)
        return 0;
    CRect rect;
    bar.GetWindowRect(&rect);
    return rect.Height();
}

// Runs a frame command with the wait cursor and the status text, putting a
// single blank back in the message pane afterwards.
class StatusWork {
public:
    // The wait cursor starts before the text is shown. A null text leaves the message pane as it
    // is until the destructor blanks it.
    explicit StatusWork(const char* text)
    {
        AfxGetApp()->BeginWaitCursor();
        if (text)
            CVeloraDoc::ShowStatusText(text);
    }
    // This runs on every way out of the enclosing scope. The callers close the scope before
    // showing a message box or rebuilding a screen, so the cursor is restored first.
    ~StatusWork()
    {
        CVeloraDoc::ShowStatusText(" ");
        AfxGetApp()->EndWaitCursor();
    }
    // Copying is deleted so that each BeginWaitCursor is matched by exactly one EndWaitCursor.
    StatusWork(const StatusWork&) = delete;
    StatusWork& operator=(const StatusWork&) = delete;
};

} // namespace

// Collects the top-level windows that have a permanent MFC object of CKAPDlg or CKAPTabDlg class.
// The callback always returns TRUE, so every top-level window is visited. Windows without a
// permanent object, and dialogs that are child windows, are not found.
std::vector<HWND> ScreenDialogWindows()
{
    std::vector<HWND> dialogs;
    ::EnumWindows(
        [](HWND window, LPARAM found) -> BOOL {
            CWnd* object = CWnd::FromHandlePermanent(window);
            if (object &&
                (object->IsKindOf(RUNTIME_CLASS(CKAPDlg)) || object->IsKindOf(RUNTIME_CLASS(CKAPTabDlg))))
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialogs));
    return dialogs;
}

namespace app {

// Like the other MainFrame wrappers here, this returns 0 when the main window is missing or is not
// a CMainFrame. Screens can therefore call it before the frame exists or after it has gone.
int16_t MainFrameNavBarFlags()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetNavBarFlags() : 0;
}

int MainFrameBarsHeight(int16_t flags)
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetBarsHeight(flags) : 0;
}

int16_t MainFrameDataWindowShown()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->m_bDataWindowShown : 0;
}

long MainFrameNavigateTo(unsigned target)
{
    CMainFrame* frame = GetMainFrame();
    return frame ? static_cast<long>(frame->NavigateTo(target)) : 0;
}

long MainFrameScreenButtonCommand(unsigned id)
{
    CMainFrame* frame = GetMainFrame();
    return frame ? static_cast<long>(frame->ScreenButtonCommand(id)) : 0;
}

void MainFrameShowControlStatus(const char* prompt, int32_t valueStatus, int32_t command, int32_t keyword)
{
    CMainFrame* frame = GetMainFrame();
    // Nothing is written while the user has hidden the status bar. A null prompt clears pane 0,
    // the stretching message pane, and then the other panes are updated through their caches.
    if (!frame || !frame->m_bStatusBarShown || !frame->m_wndStatusBar.m_hWnd)
        return;
    frame->m_wndStatusBar.SetPaneText(0, prompt ? prompt : "");
    frame->UpdateStatusPanes(valueStatus, command, keyword);
}

void RecalculateFrameGeometry()
{
    // Sends the Tools command synchronously, so the command's check of model validity and the
    // geometry switch, and its status text, apply here too.
    if (CMainFrame* frame = GetMainFrame())
        frame->SendMessage(WM_COMMAND, ID_TOOLS_RECALCGEOMETRY);
}

// Clears the database bar's selections and repaints it only when that bar is switched on and
// exists. It then recalculates geometry directly, without the checks made by
// OnRecalculateGeometry, and forgets the geometry views.
void ResetAfterComponentDeletion()
{
    CMainFrame* frame = GetMainFrame();
    if (frame && frame->m_bDBNavBarShown && frame->m_wndDBNavBar.m_hWnd) {
        frame->m_wndDBNavBar.ResetSelections();
        frame->m_wndDBNavBar.Invalidate();
    }
    VYNRECALCGEOMETRY();
    ForgetGeometryViews();
}

// Returns false for a null document or one that is not a CVeloraDoc, and in that case leaves
// latitude and longitude untouched.
bool ProjectSiteLocation(CDocument* document, float& latitude, float& longitude)
{
    auto* project = dynamic_cast<CVeloraDoc*>(document);
    if (!project)
        return false;
    latitude = project->m_fLatitude;
    longitude = project->m_fLongitude;
    return true;
}

std::string ProjectWeatherFileName(CDocument* document)
{
    auto* project = dynamic_cast<CVeloraDoc*>(document);
    return project ? std::string(static_cast<const char*>(project->m_strWeatherFile)) : std::string();
}

// Returns 0 for a document that is not a project and for a setting whose type is not Long. Callers
// therefore cannot tell these cases from a stored 0.
int32_t ProjectLongSetting(CDocument* document, int16_t id)
{
    auto* project = dynamic_cast<CVeloraDoc*>(document);
    if (!project || CVeloraDoc::GetProjectDataType(id) != ProjectDataType::Long)
        return 0;
    return *static_cast<int32_t*>(project->GetProjectDataPtr(id));
}

int16_t SetProjectSetting(CDocument* document, const void* value, int16_t id)
{
    auto* project = dynamic_cast<CVeloraDoc*>(document);
    return project ? project->SetProjectData(value, id) : 0;
}

void* ProjectSettingOf(CDocument* document, int16_t id)
{
    // Unlike the functions above, a null document falls back to the current project instead of
    // failing. Returns null when there is no project or when GetProjectDataPtr gives none for the
    // id.
    CVeloraDoc* project = document ? dynamic_cast<CVeloraDoc*>(document) : GetCurrentDoc();
    return project ? project->GetProjectDataPtr(id) : nullptr;
}

// Converts the typed text to the setting's declared type and stores it, returning SetProjectData's
// result. It returns 0 when there is no current project, when the id has no data pointer, or when
// the type is not one listed here.
int16_t StoreCurrentProjectSetting(const char* text, int16_t id)
{
    CVeloraDoc* project = GetCurrentDoc();
    if (!project || !project->GetProjectDataPtr(id))
        return 0;
    CString typed = text;
    switch (CVeloraDoc::GetProjectDataType(id)) {
    case ProjectDataType::String:
        return project->SetProjectData(&typed, id);
    case ProjectDataType::Short: {
        // The parsed number is cast to the field's width. For example, text of 300 stored in a
        // Short field arrives as 300, and Long, Float and Double fields get their own widths.
        auto value = static_cast<int16_t>(ParseNumberText(typed));
        return project->SetProjectData(&value, id);
    }
    case ProjectDataType::Long: {
        auto value = static_cast<int32_t>(ParseNumberText(typed));
        return project->SetProjectData(&value, id);
    }
    case ProjectDataType::Float: {
        float value = ParseNumberText(typed);
        return project->SetProjectData(&value, id);
    }
    case ProjectDataType::Double: {
        double value = ParseNumberText(typed);
        return project->SetProjectData(&value, id);
    }
    default:
        return 0;
    }
}

void ChangeProjectView(CDocument* document, ViewChange change, int16_t amount)
{
    auto* project = dynamic_cast<CVeloraDoc*>(document);
    if (!project)
        return;
    // A ViewChange value not listed here does nothing. The amount is passed on as it is.
    switch (change) {
    case ViewChange::Rotate:
        project->RotateView(amount);
        break;
    case ViewChange::Tilt:
        project->TiltView(amount);
        break;
    case ViewChange::ViewAngle:
        project->ChangeViewAngle(amount);
        break;
    case ViewChange::Distance:
        project->ChangeViewDistance(amount);
        break;
    }
}

// The checkpoint goes out as an opaque pointer so that screens need not know
// CVeloraDoc::Checkpoint. It is null when no project is current.
void* BeginProjectCheckpoint()
{
    CVeloraDoc* project = GetCurrentDoc();
    return project ? project->TakeCheckpoint() : nullptr;
}

void EndProjectCheckpoint(void* checkpoint, bool giveBack)
{
    // EndCheckpoint is static, so this does not look up the current document again. A bool
    // giveBack is turned into the BOOL it expects.
    CVeloraDoc::EndCheckpoint(static_cast<CVeloraDoc::Checkpoint*>(checkpoint), giveBack ? TRUE : FALSE);
}

} // namespace app

namespace {

// The comma expression stores the function pointer while this file's globals are initialized. The
// bool exists only to make that store happen.
[[maybe_unused]] const bool ChangeProjectViewInstalled =
    (TheBuildingViewServices().changeProjectView = &app::ChangeProjectView, true);

// The screens reach the frame and the project's settings through the record
// their room owns.
[[maybe_unused]] const bool FrameServicesInstalled = [] {
    // Each member set here points at a wrapper in namespace app. Every one of them checks for a
    // missing frame or project, so a screen may call them at any time.
    FrameServices& services = TheFrameServices();
    services.navBarFlags = &app::MainFrameNavBarFlags;
    services.barsHeight = &app::MainFrameBarsHeight;
    services.dataWindowShown = &app::MainFrameDataWindowShown;
    services.navigateTo = &app::MainFrameNavigateTo;
    services.screenButtonCommand = &app::MainFrameScreenButtonCommand;
    services.showControlStatus = &app::MainFrameShowControlStatus;
    services.recalculateGeometry = &app::RecalculateFrameGeometry;
    services.resetAfterComponentDeletion = &app::ResetAfterComponentDeletion;
    services.projectSiteLocation = &app::ProjectSiteLocation;
    services.projectLongSetting = &app::ProjectLongSetting;
    services.setProjectSetting = &app::SetProjectSetting;
    services.projectSettingOf = &app::ProjectSettingOf;
    services.storeCurrentProjectSetting = &app::StoreCurrentProjectSetting;
    services.projectWeatherFileName = &app::ProjectWeatherFileName;
    services.beginProjectCheckpoint = &app::BeginProjectCheckpoint;
    services.endProjectCheckpoint = &app::EndProjectCheckpoint;
    return true;
}();

} // namespace

// IMPLEMENT_DYNCREATE lets the frame be created from its runtime class. In the map below,
// ID_QUICK_ZOOMFITALL is left out of both update ranges, so OnUpdateQuickMenuCommand never sets
// its state. The six CBN_SELCHANGE entries cover database bar slots FirstSlotId to FirstSlotId +
// 5; any further slot needs its own entry.
IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_ENTERIDLE()
ON_COMMAND(ID_VIEW_STATUS_BAR_VL, OnViewStatusBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR_VL, OnUpdateViewStatusBar)
ON_COMMAND(ID_VIEW_DBNAVBAR, OnViewDBNavBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_DBNAVBAR, OnUpdateViewDBNavBar)
ON_COMMAND(ID_VIEW_NAVBARS, OnViewNavBars)
ON_UPDATE_COMMAND_UI(ID_VIEW_NAVBARS, OnUpdateViewNavBars)
ON_COMMAND(ID_VIEW_DATAWINDOW, OnViewDataWindow)
ON_UPDATE_COMMAND_UI(ID_VIEW_DATAWINDOW, OnUpdateViewDataWindow)
ON_COMMAND(ID_OPTIONS_BLACKBACKGROUND, OnBlackBackground)
ON_UPDATE_COMMAND_UI(ID_OPTIONS_BLACKBACKGROUND, OnUpdateBlackBackground)
ON_COMMAND(ID_OPTIONS_DEFAULTDIALOGBACKGROUND, OnDefaultDialogBackground)
ON_UPDATE_COMMAND_UI(ID_OPTIONS_DEFAULTDIALOGBACKGROUND, OnUpdateDefaultDialogBackground)
ON_COMMAND(ID_OPTIONS_EXPRESSIONLISTING, OnExpressionListing)
ON_UPDATE_COMMAND_UI(ID_OPTIONS_EXPRESSIONLISTING, OnUpdateExpressionListing)
ON_COMMAND(ID_OPTIONS_FLUSHEXPRESSIONFILE, OnFlushExpressionFile)
ON_UPDATE_COMMAND_UI(ID_OPTIONS_FLUSHEXPRESSIONFILE, OnUpdateFlushExpressionFile)
ON_COMMAND(ID_HELP_SEARCH, OnHelpSearch)
ON_COMMAND(ID_TOOLS_RECALCGEOMETRY, OnRecalculateGeometry)
ON_COMMAND(ID_TOOLS_READSCREENS, OnReadScreenDefinitions)
ON_COMMAND(ID_TOOLS_WEATHERUTILITIES, OnWeatherFileUtilities)
ON_COMMAND(ID_TOOLS_SCREENIDFILE, OnGenerateScreenIdFile)
ON_COMMAND(ID_TOOLS_COVERAGE, OnCommandKeywordCoverage)
ON_COMMAND(ID_TOOLS_READLIBRARY, OnReadLibraryData)
ON_COMMAND(ID_TOOLS_DEPENDENCYLISTING, OnExpressionDependencyListing)
ON_COMMAND(ID_TOOLS_EVALUATEALL, OnEvaluateAllComponents)
ON_UPDATE_COMMAND_UI(ID_PANE_VALUESOURCE, OnUpdateAlwaysEnabled)
ON_UPDATE_COMMAND_UI(ID_PANE_COMMAND, OnUpdateAlwaysEnabled)
ON_UPDATE_COMMAND_UI(ID_PANE_KEYWORD, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_EDIT_PROJECTDATA, OnEditProjectData)
ON_COMMAND(ID_EDIT_FLOOR, OnEditFloor)
ON_UPDATE_COMMAND_UI(ID_EDIT_FLOOR, OnUpdateNeverEnabled)
ON_UPDATE_COMMAND_UI(ID_GOTO_TOWERFREECOOLING, OnUpdateNeverEnabled)
ON_UPDATE_COMMAND_UI(ID_GOTO_ELECTRICGENERATORS, OnUpdateNeverEnabled)
ON_MESSAGE(WM_REFRESHALL, OnRefreshAll)
ON_MESSAGE(WM_NAVIGATE, OnNavigate)
ON_COMMAND_RANGE(ID_GOTO_FIRST, ID_GOTO_LAST, OnGoTo)
ON_COMMAND(ID_EDIT_CREATECOMPONENT, OnCreateComponent)
ON_UPDATE_COMMAND_UI(ID_EDIT_CREATECOMPONENT, OnUpdateCreateComponent)
ON_COMMAND(ID_EDIT_DELETECOMPONENT, OnDeleteComponent)
ON_UPDATE_COMMAND_UI(ID_EDIT_DELETECOMPONENT, OnUpdateDeleteComponent)
ON_COMMAND(ID_EDIT_SAVETOLIBRARY, OnSaveToLibrary)
ON_UPDATE_COMMAND_UI(ID_EDIT_SAVETOLIBRARY, OnUpdateSaveToLibrary)
ON_COMMAND(ID_EDIT_ATTACHMENTS, OnAttachments)
ON_UPDATE_COMMAND_UI(ID_EDIT_ATTACHMENTS, OnUpdateAttachments)
ON_COMMAND(ID_EDIT_INVALIDCOMPONENTS, OnInvalidComponents)
ON_UPDATE_COMMAND_UI(ID_EDIT_INVALIDCOMPONENTS, OnUpdateInvalidComponents)
ON_COMMAND_RANGE(ID_DBNAV_TREELIST, ID_DBNAV_TREELIST, OnScreenButton)
ON_COMMAND(ID_DBNAV_ATTACHMENTS, OnAttachments)
ON_COMMAND_RANGE(ID_DBNAV_CREATEFIRST, ID_DBNAV_CREATELAST, OnScreenButton)
ON_CBN_SELCHANGE(CVLDBNavBar::FirstSlotId, OnDBNavSelChange)
ON_CBN_SELCHANGE(CVLDBNavBar::FirstSlotId + 1, OnDBNavSelChange)
ON_CBN_SELCHANGE(CVLDBNavBar::FirstSlotId + 2, OnDBNavSelChange)
ON_CBN_SELCHANGE(CVLDBNavBar::FirstSlotId + 3, OnDBNavSelChange)
ON_CBN_SELCHANGE(CVLDBNavBar::FirstSlotId + 4, OnDBNavSelChange)
ON_CBN_SELCHANGE(CVLDBNavBar::FirstSlotId + 5, OnDBNavSelChange)
ON_COMMAND_RANGE(ID_QUICK_FIRST, ID_QUICK_LAST, OnQuickMenuCommand)
ON_UPDATE_COMMAND_UI_RANGE(ID_QUICK_FIRST, ID_QUICK_ZOOMFITALL - 1, OnUpdateQuickMenuCommand)
ON_UPDATE_COMMAND_UI_RANGE(ID_QUICK_ZOOMFITALL + 1, ID_QUICK_LAST, OnUpdateQuickMenuCommand)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
{
    // The screen scale is the screen width over 640 and the height less one menu bar over 442. The
    // dialog scale then corrects for the system's dialog base units against 8 by 16. For example,
    // a 1920 by 1080 screen with a 20 pixel menu gives 3.0 and about 2.40; with base units of 10
    // by 20 the dialog scale becomes 2.4 and about 1.92.
    int menuHeight = GetSystemMetrics(SM_CYMENU);
    m_nScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    m_nScreenHeight = GetSystemMetrics(SM_CYSCREEN) - menuHeight;
    m_fScreenScaleX = static_cast<float>(m_nScreenWidth) / 640.0f;
    m_fScreenScaleY = static_cast<float>(m_nScreenHeight) / 442.0f;
    LONG baseUnits = GetDialogBaseUnits();
    m_fDialogScaleX = m_fScreenScaleX * 8.0f / static_cast<float>(LOWORD(baseUnits));
    m_fDialogScaleY = m_fScreenScaleY * 16.0f / static_cast<float>(HIWORD(baseUnits));
}

CMainFrame::~CMainFrame() = default;

namespace {

// Review Results: the module state that hands over to the results viewer
// and leaves the screen shown as it was.
constexpr int16_t ReviewResultsState = 37;

} // namespace

void CMainFrame::OnClose()
{
    // CFrameWnd::OnClose can destroy the frame. The protector is checked before anything that uses
    // this frame again.
    CWndProtector self(this);
    CFrameWnd::OnClose();
    // An exit refused at the project's save prompt leaves the editor on the
    // screen it shows. The viewer's Exit comes while the module state is
    // Review Results, which replaced no screen: the bars go back to the
    // screen's own state.
    if (!self.Gone() && CurrentModuleState == ReviewResultsState)
        CurrentModuleState = ShownModuleState();
}

void CMainFrame::OnEnterIdle(UINT nWhy, CWnd* pWho)
{
    CFrameWnd::OnEnterIdle(nWhy, pWho);
    // Each time a modal dialog goes idle, a CProjectOpenDlg among them is asked to report
    // unreadable projects. Other dialogs and other idle reasons are ignored.
    if (auto* open = nWhy == MSGF_DIALOGBOX ? dynamic_cast<CProjectOpenDlg*>(pWho) : nullptr)
        open->TellUnreadableProjects();
}

// Maps the active view to a module state: 0 for no view or the menu view, 1 for the locate screen,
// and LastBuildingModule for any other view. The menu is tested first.
int16_t CMainFrame::ShownModuleState()
{
    CView* view = GetActiveView();
    if (!view || view->IsKindOf(RUNTIME_CLASS(CVLMenu)))
        return 0;
    if (view->IsKindOf(RUNTIME_CLASS(CLocateScrn)))
        return 1;
    // The building modules and the floor editor: the one last gone to.
    return LastBuildingModule;
}

CMainFrame* GetMainFrame()
{
    // Returns null when there is no main window or it is of another class. Every app:: wrapper
    // above depends on this.
    CWnd* main = AfxGetMainWnd();
    return main && main->IsKindOf(RUNTIME_CLASS(CMainFrame)) ? static_cast<CMainFrame*>(main) : nullptr;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // The class name replaces whatever the creator passed.
    cs.lpszClass = MainWindowClass;
    // The frame's own painting stays off its bars and view: a bar shown and
    // painted while the frame still had the old view's place to paint (the
    // database bar, refreshed at once as a module opens) was painted over.
    cs.style |= WS_CLIPCHILDREN;
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The control classes are registered before the base OnCreate, which creates the first view
    // from the create context. Any child made there can then use them.
    RegisterControlClasses();
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitSharedGdiObjects(this);

    // The array holds at most seven entries: one separator, up to three panes with positive
    // widths, and the three keyboard indicators. With StatusKeywordWidth at 0, the list becomes
    // separator, command, value source, CAPS, NUM and SCRL, so count is 6.
    UINT indicators[7];
    int count = 0;
    indicators[count++] = ID_SEPARATOR;
    const struct {
        UINT id;
        int16_t width;
    } panes[] = {{ID_PANE_COMMAND, StatusCommandWidth},
                 {ID_PANE_KEYWORD, StatusKeywordWidth},
                 {ID_PANE_VALUESOURCE, StatusValueSourceWidth}};
    for (const auto& pane : panes)
        if (pane.width > 0)
            indicators[count++] = pane.id;
    indicators[count++] = ID_INDICATOR_CAPS;
    indicators[count++] = ID_INDICATOR_NUM;
    indicators[count++] = ID_INDICATOR_SCRL;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(indicators, count))
        return -1;
    UINT id, style;
    int width;
    m_wndStatusBar.GetPaneInfo(0, id, style, width);
    // Pane 0 stretches to take whatever width the fixed panes leave.
    m_wndStatusBar.SetPaneInfo(0, id, style | SBPS_STRETCH, width);
    // index advances only for panes that were added, in the same order as the indicator list.
    // UpdateStatusPanes numbers the panes the same way.
    int index = 1;
    for (const auto& pane : panes) {
        if (pane.width <= 0)
            continue;
        m_wndStatusBar.GetPaneInfo(index, id, style, width);
        m_wndStatusBar.SetPaneInfo(index, id, style, ScaleX(pane.width));
        ++index;
    }

    // The bars start hidden, and a failed Create does not fail the frame. The bar's window then
    // stays null, which BarHeight, ShowBar and the toggles check.
    if (m_wndNavBar.Create(this, 0, NavBarStyle, IdNavBar))
        m_wndNavBar.ShowWindow(SW_HIDE);
    if (m_wndNavBar2.Create(this, 2, NavBarStyle, IdNavBar2))
        m_wndNavBar2.ShowWindow(SW_HIDE);
    if (m_wndDBNavBar.Create(this, NavBarStyle, IdDBNavBar))
        m_wndDBNavBar.ShowWindow(SW_HIDE);
    return 0;
}

int16_t CMainFrame::ActiveViewFlags()
{
    // The active view is asked for its flags by message. A view that does not answer gives 0, just
    // as having no view does.
    CView* view = GetActiveView();
    return view ? static_cast<int16_t>(view->SendMessage(WM_GETNAVBARFLAGS)) : 0;
}

void CMainFrame::SwitchView(CRuntimeClass* viewClass)
{
    // An old view of the same class is only repainted, except for screen-built views and the menu,
    // which are always rebuilt. RecreateBuildingView relies on this rule.
    CView* old = GetActiveView();
    if (old && old->GetRuntimeClass() == viewClass && !IsScreenBuiltView(old) &&
        !old->IsKindOf(RUNTIME_CLASS(CVLMenu))) {
        old->Invalidate();
        return;
    }
    LRESULT oldMenu = 0;
    int16_t oldFlags = 0;
    CDocument* document = GetActiveDocument();
    if (old) {
        // If the old view's data fails to validate, the switch is cancelled and the old view
        // stays.
        if (!old->UpdateData(TRUE))
            return;
        // The menu id, flags and document are read from the old view before it is destroyed,
        // because the menu swap and the bar toggles below compare against them.
        oldMenu = old->SendMessage(WM_GETMENUID);
        oldFlags = static_cast<int16_t>(old->SendMessage(WM_GETNAVBARFLAGS));
        document = old->GetDocument();
        DestroyViewKeepingDocument(old);
    }

    CView* view = static_cast<CView*>(viewClass->CreateObject());
    if (!view)
        return;
    // The message pane is cleared before the new view is created, so the new view's own status
    // text is not overwritten.
    CVeloraDoc::ShowStatusText(" ");
    CCreateContext context;
    context.m_pNewViewClass = viewClass;
    // The create context carries the old view's document, so the new view attaches to the same
    // project.
    context.m_pCurrentDoc = document;
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this,
                      AFX_IDW_PANE_FIRST, &context))
        return; // the view deletes itself with its window
    // OnInitialUpdate is called here because the view is created outside a document template.
    view->OnInitialUpdate();
    SetActiveView(view);

    LRESULT newMenu = view->SendMessage(WM_GETMENUID);
    // The menu is reloaded only when the id changes, and a view answering 0 gets resource 2. The
    // old menu is destroyed only after the new one is set. If LoadMenu fails, the old menu stays.
    if (newMenu != oldMenu) {
        CMenu* current = GetMenu();
        HMENU replacement = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(newMenu ? newMenu : 2));
        if (replacement) {
            ::SetMenu(m_hWnd, replacement);
            if (current)
                current->DestroyMenu();
        }
    }
    int16_t newFlags = static_cast<int16_t>(view->SendMessage(WM_GETNAVBARFLAGS));
    auto toggle = [](CControlBar& bar) {
        if (bar.m_hWnd)
            bar.ShowWindow(bar.IsWindowVisible() ? SW_HIDE : SW_SHOW);
    };
    // A bar is toggled only where the two views' flags differ in its bit. For example, old flags 3
    // and new flags 2 give an XOR of 1, so only the database bar is hidden. Bars the user has
    // switched off are not touched.
    if (m_bNavBarsShown) {
        if ((oldFlags ^ newFlags) & FlagNavBar)
            toggle(m_wndNavBar);
        if ((oldFlags ^ newFlags) & FlagNavBar2)
            toggle(m_wndNavBar2);
    }
    if (m_bDBNavBarShown && ((oldFlags ^ newFlags) & FlagDBNavBar))
        toggle(m_wndDBNavBar);
    RecalcLayout(TRUE);
}

void CMainFrame::RecalcLayout(BOOL bNotify)
{
    // A call made while a layout is running returns at once.
    if (m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    (void)bNotify; // nothing of the editor installs a notification hook
    CWnd* view = GetDlgItem(AFX_IDW_PANE_FIRST);
    auto* screen = IsScreenBuiltView(view) ? static_cast<CPanorixFormView*>(view) : nullptr;
    CRect rest;
    // RepositionBars places every control bar and fits the pane window into the space that
    // remains.
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, AFX_IDW_PANE_FIRST, reposExtra, &rest);
    if (screen) {
        screen->InvalidateDiagramArea();
        screen->InvalidateDataArea();
        // In DataWindow mode, the usual mode, the data controls are shown or hidden for the
        // current module state. In a bar mode, set only during ToggleBar, they are instead moved
        // by the changed bar's height.
        if (m_layoutMode == LayoutMode::DataWindow) {
            screen->ShowDataControls(PXGETDATAWINDOW(static_cast<int16_t>(CurrentModuleState), -1));
        } else {
            int16_t flags = static_cast<int16_t>(screen->SendMessage(WM_GETNAVBARFLAGS));
            CRect client;
            screen->GetClientRect(&client);
            ShiftDataWindowControls(screen, screen->m_nDataWindowHeight, client.Height(),
                                    DataWindowShift(flags));
        }
    }
    m_bInRecalcLayout = FALSE;
}

int CMainFrame::DataWindowShift(int16_t flags)
{
    // Adds up the heights of the bars that this mode's change affects and that the flags name. The
    // result is negative when the bars are now shown and positive when they are hidden, less 1 in
    // both cases. For example, in NavBars mode with flags 2|8 and bars of 24 and 26, shown gives
    // -51 and hidden gives 49. DataWindow mode gives 0, so nothing moves.
    int height = 0;
    BOOL shown = FALSE;
    switch (m_layoutMode) {
    case LayoutMode::NavBars:
        if (flags & FlagNavBar)
            height += BarHeight(m_wndNavBar);
        if (flags & FlagNavBar2)
            height += BarHeight(m_wndNavBar2);
        shown = m_bNavBarsShown;
        break;
    case LayoutMode::DBNavBar:
        if (flags & FlagDBNavBar)
            height = BarHeight(m_wndDBNavBar);
        shown = m_bDBNavBarShown;
        break;
    case LayoutMode::StatusBar:
        height = BarHeight(m_wndStatusBar);
        shown = m_bStatusBarShown;
        break;
    case LayoutMode::DataWindow:
        return 0;
    }
    return (shown ? -height : height) - 1;
}

void CMainFrame::ShiftDataWindowControls(CWnd* view, int dataWindowHeight, int viewHeight, int offset)
{
    // An offset of 0 moves nothing.
    if (offset == 0)
        return;
    // Only children with an id of at least FirstDataWindowControlId whose vertical centre is at or
    // below the data window's top are moved. With a view 600 high and a data window 150 high, the
    // top is 450: a control spanning 440 to 470 (centre 455) moves, and one spanning 430 to 460
    // (centre 445) stays.
    int dataWindowTop = viewHeight - dataWindowHeight;
    for (HWND child = ::GetWindow(view->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (static_cast<UINT>(::GetDlgCtrlID(child)) < FirstDataWindowControlId)
            continue;
        CRect rect;
        ::GetWindowRect(child, &rect);
        view->ScreenToClient(&rect);
        if ((rect.top + rect.bottom) / 2 < dataWindowTop)
            continue;
        ::SetWindowPos(child, nullptr, rect.left, rect.top + offset, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Adds up the height taken by the bars the flags call for. A bar not placed yet counts as
// ScaleY(19) for the status bar or ScaleY(24) for the others. For example, a visible status bar of
// 20, a placed navigation bar of 24 and a second bar not yet placed give 44 + ScaleY(24).
int CMainFrame::GetBarsHeight(int16_t flags)
{
    int height = 0;
    // The status bar's own visible style: the frame is still hidden when the
    // first view is fitted, and the bar takes its place all the same.
    if (m_wndStatusBar.m_hWnd && (m_wndStatusBar.GetStyle() & WS_VISIBLE)) {
        int status = BarHeight(m_wndStatusBar);
        height += status ? status : ScaleY(19);
    }
    // A bar not placed yet (shown for the first time) counts as its usual
    // height, as the navigation bars below do.
    if (m_bDBNavBarShown && (flags & FlagDBNavBar)) {
        int bar = BarHeight(m_wndDBNavBar);
        height += bar ? bar : ScaleY(24);
    }
    if (m_bNavBarsShown) {
        const struct {
            int16_t bit;
            CControlBar* bar;
        } bars[] = {{FlagNavBar, &m_wndNavBar},
                    {FlagAltPlacement, nullptr},
                    {FlagNavBar2, &m_wndNavBar2},
                    {FlagReserved, nullptr}};
        for (const auto& entry : bars) {
            if (!(flags & entry.bit))
                continue;
            int bar = entry.bar ? BarHeight(*entry.bar) : 0;
            height += bar ? bar : ScaleY(24);
        }
    }
    return height;
}

int16_t CMainFrame::GetNavBarFlags()
{
    // The flags come from the user's switches and CurrentModuleState, not from the active view.
    // AltNavBarLayout gives FlagAltPlacement in place of FlagNavBar. For example, state 3 with the
    // navigation bars on and BuildingModuleLimit of at least 3 gives 2|8, with no database bit
    // because 3 is below 5.
    int16_t flags = 0;
    if (m_bNavBarsShown) {
        flags = AltNavBarLayout ? FlagAltPlacement : FlagNavBar;
        if (CurrentModuleState > 2 && CurrentModuleState <= BuildingModuleLimit)
            flags |= FlagNavBar2;
    }
    // The database bar applies to states 5 to 35, except 14, 15 and 16.
    if (m_bDBNavBarShown && CurrentModuleState >= 5 && CurrentModuleState <= 35 && CurrentModuleState != 14 &&
        CurrentModuleState != 15 && CurrentModuleState != 16)
        flags |= FlagDBNavBar;
    return flags;
}

void CMainFrame::UpdateStatusPanes(int32_t valueStatus, int32_t command, int32_t keyword)
{
    // Pane 1 onward follow the order set in OnCreate, counting only panes with a positive width.
    // Each pane is rewritten only when its value differs from the cached one in TheCoreState.
    if (!m_wndStatusBar.m_hWnd)
        return;
    int pane = 1;
    // Valid commands are 1 to the command count. Names are looked up from index 0, hence command -
    // 1.
    BOOL validCommand = command >= 1 && command <= KVTGETNUMCOMMANDS();
    if (StatusCommandWidth > 0) {
        if (command != LastPaneCommand) {
            CString text;
            if (validCommand)
                text = KVTGETCOMMANDNAME(static_cast<SHORT>(command - 1), 1);
            else if (command == 0 && keyword >= 1)
                text = "Velora";
            else if (command == 10000)
                text = "NYI";
            else if (command == 9999)
                text = "BAD";
            else
                text.Format("Command  %ld", static_cast<long>(command));
            m_wndStatusBar.SetPaneText(pane, text);
            LastPaneCommand = command;
        }
        ++pane;
    }
    if (StatusKeywordWidth > 0) {
        if (keyword != LastPaneKeyword) {
            CString text;
            switch (keyword) {
            case 10000:
                text = "NYI";
                break;
            case 9999:
                text = "BAD";
                break;
            case 1:
                text = "Hard Coded";
                break;
            case 20000:
                text = "PARENT";
                break;
            case 20001:
                text = "GRAND-PARENT";
                break;
            case 20010:
                text = "TYPE";
                break;
            case 20011:
                text = "VALUE";
                break;
            default:
                // Keyword 0, 20020 and name lookup are used only with a valid command. Otherwise,
                // or when the lookup gives null, the number is shown. For example, command 0 with
                // keyword 5 gives "Keyword  5".
                if (validCommand) {
                    if (keyword == 0)
                        text = "NAME";
                    else if (keyword == 20020)
                        text = "NAME-OPT";
                    else if (const char* name = KVTGETKEYWORDNAME(static_cast<SHORT>(keyword - 1), 1))
                        text = name;
                }
                if (text.IsEmpty())
                    text.Format("Keyword  %ld", static_cast<long>(keyword));
            }
            m_wndStatusBar.SetPaneText(pane, text);
            LastPaneKeyword = keyword;
        }
        ++pane;
    }
    if (StatusValueSourceWidth > 0 && valueStatus != LastPaneValueStatus) {
        CString text;
        GetValueSourceText(text, valueStatus);
        // An empty value source text is written as a single blank.
        m_wndStatusBar.SetPaneText(pane, text.IsEmpty() ? " " : static_cast<const char*>(text));
        LastPaneValueStatus = valueStatus;
    }
}

void CMainFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDocument* document = GetActiveDocument();
    // When bAddToTitle is false or there is no document, the title is left untouched.
    if (!bAddToTitle || !document)
        return;
    auto* project =
        document->IsKindOf(RUNTIME_CLASS(CVeloraDoc)) ? static_cast<CVeloraDoc*>(document) : nullptr;
    CString path = document->GetPathName();
    // A project opened from the template directory is saved under a name of
    // its own first. Titles refresh at idle: it is asked once per opened
    // path, so a cancelled Save As is not offered again and again, and the
    // title stays as it was until the project has a name of its own.
    if (project && !path.IsEmpty() && IsTemplatePath(path) && !m_bForcedSaveAs) {
        if (path.CompareNoCase(m_strForcedSaveAsPath) == 0)
            return;
        m_bForcedSaveAs = TRUE;
        m_strForcedSaveAsPath = path;
        project->OnFileSaveAs();
        m_bForcedSaveAs = FALSE;
        return;
    }
    // The title is built as the frame title, then " - " and the document title, then " - " and the
    // project title. For example, A, B and C give "A - B - C". The project title is added only
    // when the document has a title of its own.
    CString title = m_strTitle;
    if (!document->GetTitle().IsEmpty()) {
        title += " - ";
        title += document->GetTitle();
        if (project && !project->m_strProjectTitle.IsEmpty()) {
            title += " - ";
            title += project->m_strProjectTitle;
        }
    }
    // The window text is set only when it differs, so idle passes do not keep resetting it. Only
    // the first 255 characters of the current text are compared.
    char current[256] = {};
    GetWindowText(current, sizeof current);
    if (title != current)
        SetWindowText(title);
}

void CMainFrame::FitFormView(CView* view)
{
    if (!view || !view->IsKindOf(RUNTIME_CLASS(CFormView)))
        return;
    int16_t flags = static_cast<int16_t>(view->SendMessage(WM_GETNAVBARFLAGS));
    // The scroll size is the screen size less the height of the bars that this view's flags call
    // for. A form view that does not fit then scrolls.
    CSize size(m_nScreenWidth, m_nScreenHeight - GetBarsHeight(flags));
    static_cast<CFormView*>(view)->SetScrollSizes(MM_TEXT, size);
}

LRESULT CMainFrame::OnRefreshAll(WPARAM, LPARAM)
{
    // Each target receives WM_REFRESHALL and then WM_RELOADGRIDS with wParam 1, both sent
    // synchronously: the active view first, then every screen dialog. The database bar is then
    // repainted at once, but only if it is on and visible.
    auto refresh = [](HWND window) {
        ::SendMessage(window, WM_REFRESHALL, 0, 0);
        ::SendMessage(window, WM_RELOADGRIDS, 1, 0);
    };
    if (CView* view = GetActiveView())
        refresh(view->m_hWnd);
    for (HWND dialog : ScreenDialogWindows())
        refresh(dialog);
    if (m_bDBNavBarShown && m_wndDBNavBar.m_hWnd && m_wndDBNavBar.IsWindowVisible()) {
        m_wndDBNavBar.ResetSelections();
        m_wndDBNavBar.Invalidate();
        m_wndDBNavBar.UpdateWindow();
    }
    return 1;
}

// The View menu's bars.

void CMainFrame::ToggleBar(int16_t& shown, LayoutMode mode,
                           void (CMainFrame::*apply)(BOOL show, int16_t flags))
{
    // Flips the switch first and reads the view's flags before the bars change. When a bar is
    // being shown, a form view is refitted first; when a bar is being hidden, it is refitted last.
    // The mode is set to the bar's mode only for the one RecalcLayout, so the data window is
    // shifted by that bar. A screen-built view is then rebuilt by navigating to the current
    // module, and that replaces the refit.
    shown = shown ? 0 : 1;
    SkipLocateRebuild = 0;
    int16_t flags = ActiveViewFlags();
    CView* view = GetActiveView();
    BOOL isForm = view && view->IsKindOf(RUNTIME_CLASS(CFormView));
    if (shown && isForm)
        FitFormView(view);
    // The bars change together, then one layout shifts a screen-built view's
    // data window by what changed.
    (this->*apply)(shown, flags);
    m_layoutMode = mode;
    RecalcLayout(TRUE);
    m_layoutMode = LayoutMode::DataWindow;
    if (IsScreenBuiltView(view)) {
        NavigateToCurrentModule();
        return;
    }
    if (!shown && isForm)
        FitFormView(view);
}

void CMainFrame::NavigateToCurrentModule()
{
    NavigateTo(static_cast<UINT>(CurrentModuleState));
}

namespace {

void ShowBar(CControlBar& bar, BOOL show)
{
    // SW_SHOWNOACTIVATE shows the bar without taking focus from the view.
    if (bar.m_hWnd)
        bar.ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

} // namespace

void CMainFrame::ApplyStatusBar(BOOL show, int16_t)
{
    // The status bar ignores the flags. The other two Apply functions change a bar only when the
    // active view's flags name it.
    ShowBar(m_wndStatusBar, show);
}

void CMainFrame::ApplyDBNavBar(BOOL show, int16_t flags)
{
    if (flags & FlagDBNavBar)
        ShowBar(m_wndDBNavBar, show);
}

void CMainFrame::ApplyNavBars(BOOL show, int16_t flags)
{
    if (flags & FlagNavBar)
        ShowBar(m_wndNavBar, show);
    if (flags & FlagNavBar2)
        ShowBar(m_wndNavBar2, show);
}

void CMainFrame::OnViewStatusBar()
{
    ToggleBar(m_bStatusBarShown, LayoutMode::StatusBar, &CMainFrame::ApplyStatusBar);
}

void CMainFrame::OnUpdateViewStatusBar(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bStatusBarShown);
    pCmdUI->Enable(TRUE);
}

void CMainFrame::OnViewDBNavBar()
{
    ToggleBar(m_bDBNavBarShown, LayoutMode::DBNavBar, &CMainFrame::ApplyDBNavBar);
}

void CMainFrame::OnUpdateViewDBNavBar(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bDBNavBarShown);
    // The item is enabled only when the active view answers any flag bit.
    pCmdUI->Enable(ActiveViewFlags() != 0);
}

void CMainFrame::OnDBNavSelChange()
{
    // Every one of the six slot combo boxes lands here, and the bar works out what was chosen.
    m_wndDBNavBar.OnComponentSelected(this);
}

void CMainFrame::OnViewNavBars()
{
    ToggleBar(m_bNavBarsShown, LayoutMode::NavBars, &CMainFrame::ApplyNavBars);
}

void CMainFrame::OnUpdateViewNavBars(CCmdUI* pCmdUI)
{
    BOOL enabled = ActiveViewFlags() != 0;
    pCmdUI->Enable(enabled);
    // The check mark is shown only while the item is enabled.
    pCmdUI->SetCheck(enabled && m_bNavBarsShown);
}

void CMainFrame::OnViewDataWindow()
{
    // No bar layout is involved. Only a screen-built view is rebuilt, through navigation, to show
    // or hide its data window.
    m_bDataWindowShown = m_bDataWindowShown ? 0 : 1;
    SkipLocateRebuild = 0;
    if (IsScreenBuiltView(GetActiveView()))
        NavigateToCurrentModule();
}

void CMainFrame::OnUpdateViewDataWindow(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bDataWindowShown);
    pCmdUI->Enable(IsScreenBuiltView(GetActiveView()));
}

// The Options menu.

void CMainFrame::RecreateBuildingView()
{
    // The building, floor and locate-site views draw with the switches when made.
    CView* view = GetActiveView();
    // Relies on SwitchView always rebuilding screen-built views. Other views pick up the changed
    // switch only when they are next created.
    if (IsScreenBuiltView(view))
        SwitchView(view->GetRuntimeClass());
}

void CMainFrame::OnBlackBackground()
{
    BlackDiagramBackground = BlackDiagramBackground ? 0 : 1;
    SkipLocateRebuild = 0;
    RecreateBuildingView();
}

void CMainFrame::OnUpdateBlackBackground(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(BlackDiagramBackground);
}

void CMainFrame::OnDefaultDialogBackground()
{
    DefaultDialogBackground = DefaultDialogBackground ? 0 : 1;
    SkipLocateRebuild = 0;
    RecreateBuildingView();
}

void CMainFrame::OnUpdateDefaultDialogBackground(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(DefaultDialogBackground);
}

void CMainFrame::OnExpressionListing()
{
    ExpressionListingSwitch = ExpressionListingSwitch ? 0 : 1;
    // Both switches are passed each time, so the expression engine always holds the current pair.
    TESSAROSETEXPERRFILEFLAGS(ExpressionListingSwitch, FlushExpressionFileSwitch);
}

void CMainFrame::OnUpdateExpressionListing(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(ExpressionListingSwitch);
}

void CMainFrame::OnFlushExpressionFile()
{
    FlushExpressionFileSwitch = FlushExpressionFileSwitch ? 0 : 1;
    TESSAROSETEXPERRFILEFLAGS(ExpressionListingSwitch, FlushExpressionFileSwitch);
}

void CMainFrame::OnUpdateFlushExpressionFile(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(FlushExpressionFileSwitch);
}

void CMainFrame::OnHelpSearch()
{
    // Focus is remembered before help opens and given back to the same window once WinHelp
    // returns. An empty partial key opens the help search.
    HWND focus = ::GetFocus();
    ::WinHelp(m_hWnd, AfxGetApp()->m_pszHelpFilePath, HELP_PARTIALKEY, reinterpret_cast<std::uintptr_t>(""));
    if (focus)
        ::SetFocus(focus);
}

// The Tools menu.

void CMainFrame::OnRecalculateGeometry()
{
    // Nothing happens unless the model is valid and geometry updates are on.
    if (!GETVYNVALID() || !GeometryUpdatesEnabled)
        return;
    StatusWork work(PXGETSTRING(527));
    VYNRECALCGEOMETRY();
    ForgetGeometryViews();
}

void CMainFrame::OnReadScreenDefinitions()
{
    // The result is stored globally in ScreenDataLoaded and copied out before the scope closes, so
    // the message box or rebuild happens after the cursor is restored.
    BOOL loaded;
    {
        StatusWork work("Reading screen definitions");
        ScreenDataLoaded = static_cast<int16_t>(PXREADSCREENDATA(1, 1));
        loaded = ScreenDataLoaded;
    }
    if (loaded)
        RebuildCurrentScreen();
    else
        MessageBox("An error has occurred reading the screen data.", "Panorix Data Invalid", MB_ICONSTOP);
}

void CMainFrame::OnWeatherFileUtilities()
{
    StatusWork work(nullptr);
    // The current directory is changed first. The program name is then appended straight to the
    // ini path, so that path must end in a separator.
    ChangeDirectoryFromIni("paths", "defaultPath");
    CString path;
    GetIniString(path, "paths", "defaultPath");
    path += "CLIMAVU.EXE";
    if (FileExists(path))
        RunProgram(path);
    else
        MessageBox("File " + path + " does not exist,", "Weather File Utilities", MB_ICONSTOP);
}

void CMainFrame::OnGenerateScreenIdFile()
{
    {
        StatusWork work("Writing available screen ID file");
        CString ini;
        GetIniPath(ini);
        // The two limits are read from the ini file and default to 10 and 200 when missing.
        PXWRITEDATAWINIDFILE(
            static_cast<int16_t>(GetPrivateProfileInt("DatawinIDFile", "MaxConsecutive", 10, ini)),
            static_cast<int16_t>(GetPrivateProfileInt("DatawinIDFile", "AbsoluteMax", 200, ini)));
    }
    RebuildCurrentScreen();
}

void CMainFrame::OnCommandKeywordCoverage()
{
    {
        StatusWork work("Writing Command/Keyword Coverage");
        PXWRITECOMKEYLISTING();
    }
    RebuildCurrentScreen();
}

void CMainFrame::OnReadLibraryData()
{
    // libraryZero is true only when the library loaded and name table 0 also loaded. The message
    // then says which of the two failed.
    BOOL libraryZero = FALSE;
    {
        StatusWork work("Reading library data");
        LibraryDataLoaded = static_cast<int16_t>(INITLIBRARYDATA(1, 1));
        if (LibraryDataLoaded)
            libraryZero = LoadLibraryNameTable(0) != 0;
    }
    if (libraryZero)
        return;
    MessageBox(LibraryDataLoaded ? "Error loading default library data."
                                 : "An error has occurred reading the library data.",
               "Library Data Invalid", MB_ICONSTOP);
}

void CMainFrame::OnExpressionDependencyListing()
{
    StatusWork work(nullptr);
    TESSARODUMPEXPDEPLIST();
}

void CMainFrame::OnEvaluateAllComponents()
{
    StatusWork work(nullptr);
    // The project setting is passed only when one is current and the setting's type is Short.
    // Otherwise 0 is passed.
    LONG value = 0;
    CVeloraDoc* document = GetCurrentDoc();
    if (document && CVeloraDoc::GetProjectDataType(EvaluationSettingId) == ProjectDataType::Short)
        value = *static_cast<const int16_t*>(document->GetProjectDataPtr(EvaluationSettingId));
    TESSAROEVALALLCOMPONENTS(value);
}

// The Edit menu's screens.

void CMainFrame::OnEditProjectData()
{
    // Goes through NavigateTo, so this does nothing until the navigation service is installed. The
    // same holds for OnEditFloor.
    NavigateTo(ProjectDataDialog);
}

void CMainFrame::OnEditFloor()
{
    NavigateTo(FloorEditState);
}

void CMainFrame::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CMainFrame::OnUpdateNeverEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

namespace {

// Save to Library and Attachments need a valid model and a module of
// components (2 to 35).
BOOL ComponentModuleWithModel()
{
    return GETVYNVALID() && CurrentModuleState >= 2 && CurrentModuleState <= 35;
}

} // namespace

// The commands' part: the navigation, the screen buttons, the Go To and Edit
// menu commands and the quick menus are done by the commands, which fill the
// application's record (appservices.h) when the program starts; before, they
// do nothing (0).

LRESULT CMainFrame::NavigateTo(UINT target)
{
    // Returns 0 when no navigation function is installed. Otherwise it returns that function's
    // result.
    auto navigate = TheAppServices().navigateTo;
    return navigate ? navigate(this, target) : 0;
}

LRESULT CMainFrame::ScreenButtonCommand(UINT id)
{
    auto command = TheAppServices().screenButtonCommand;
    return command ? command(this, id) : 0;
}

LRESULT CMainFrame::OnNavigate(WPARAM wParam, LPARAM)
{
    // wParam carries the target. The message lets a navigation be posted so that it runs later,
    // and the result is dropped.
    NavigateTo(static_cast<UINT>(wParam));
    return 0;
}

void CMainFrame::OnGoTo(UINT command)
{
    if (auto goTo = TheAppServices().goTo)
        goTo(this, command);
}

void CMainFrame::RebuildCurrentScreen()
{
    CView* view = GetActiveView();
    bool screenView =
        view && (view->IsKindOf(RUNTIME_CLASS(CPanorixFormView)) || view->IsKindOf(RUNTIME_CLASS(CVLMenu)));
    // Walks up the parent chain from the focus window. The current module is rebuilt only when
    // focus lies in the active screen view (screen-built or menu) or in one of the three bars. For
    // example, focus in a database bar combo reaches the bar and rebuilds. Focus in a dialog
    // rebuilds nothing.
    for (HWND each = ::GetFocus(); each; each = ::GetParent(each)) {
        if ((screenView && each == view->m_hWnd) || each == m_wndNavBar.m_hWnd ||
            each == m_wndNavBar2.m_hWnd || each == m_wndDBNavBar.m_hWnd) {
            NavigateTo(static_cast<UINT>(CurrentModuleState));
            return;
        }
    }
}

void CMainFrame::OnCreateComponent()
{
    if (auto create = TheAppServices().createComponent)
        create(this);
}

// Create, Delete and Invalid Components are enabled only while the model is valid.
void CMainFrame::OnUpdateCreateComponent(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GETVYNVALID() != 0);
}

void CMainFrame::OnDeleteComponent()
{
    if (auto remove = TheAppServices().deleteComponent)
        remove(this);
}

void CMainFrame::OnUpdateDeleteComponent(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GETVYNVALID() != 0);
}

void CMainFrame::OnSaveToLibrary()
{
    if (auto save = TheAppServices().saveToLibrary)
        save(this);
}

void CMainFrame::OnUpdateSaveToLibrary(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(ComponentModuleWithModel());
}

void CMainFrame::OnAttachments()
{
    if (auto show = TheAppServices().showAttachments)
        show(this);
}

void CMainFrame::OnUpdateAttachments(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(ComponentModuleWithModel());
}

void CMainFrame::OnInvalidComponents()
{
    CheckComponents(this);
}

void CMainFrame::OnUpdateInvalidComponents(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GETVYNVALID() != 0);
}

void CMainFrame::OnScreenButton(UINT id)
{
    // The database bar's tree list and create buttons are routed here by the message map.
    ScreenButtonCommand(id);
}

void CMainFrame::OnQuickMenuCommand(UINT id)
{
    if (auto command = TheAppServices().quickMenuCommand)
        command(this, id);
}

void CMainFrame::OnUpdateQuickMenuCommand(CCmdUI* pCmdUI)
{
    auto enabled = TheAppServices().quickMenuCommandEnabled;
    // Disabled while no enabling function is installed. Otherwise the function decides, given the
    // command id.
    pCmdUI->Enable(enabled && enabled(pCmdUI->m_nID));
}
