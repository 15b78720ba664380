#include "run/simrun.h"

#include "app/appservices.h"
#include "app/mainframe.h"
#include "app/veloradoc.h"
#include "base/drawing.h"
#include "base/editorstate.h"
#include "base/inifile.h"
#include "base/utilities.h"
#include "commands/componentcommands.h"
#include "commands/navigation.h"
#include "run/nonhourlykey.h"
#include "run/runcalcdlg.h"
#include "screens/componenttypes.h"
#include "screens/kapcontrols.h"
#include "screens/screenservices.h"

#include "keyvant/keyvant.h"
#include "loadrix/loadrix.h"
#include "prisma/prisma.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

constinit CSimStatDlg*& SimStatusWindow = TheCoreState.SimStatusWindow;
constinit int32_t& SimStatusLastPhase = TheCoreState.SimStatusLastPhase;

int16_t CSimStatDlg::m_bFirstInit = 0;
CKAPButton* CSimStatDlg::m_pCancelButton = nullptr;

IMPLEMENT_DYNAMIC(CSimStatDlg, CKAPDlg)

BEGIN_MESSAGE_MAP(CSimStatDlg, CKAPDlg)
ON_WM_PAINT()
ON_COMMAND(SimCancelButtonId, OnCancelRun)
END_MESSAGE_MAP()

namespace {

// The window's size in design units.
constexpr int StatusWidth = 320;
constexpr int StatusHeight = 135;

// The phase line and the detail line, in design units from the top.
constexpr int PhaseTop = 14, PhaseBottom = 34, PhaseTextTop = 15;
constexpr int DetailTop = 35, DetailBottom = 55;

// The string of a sub-phase's day kind or design day: 116 Sunday, 110 to
// 115 Monday to Saturday, 117 a holiday, 135 and 136 the design days.
int32_t SubPhaseStringId(LONG subPhase)
{
    if (subPhase == 1)
        return 116;
    if (subPhase >= 2 && subPhase <= 7)
        return 108 + subPhase;
    if (subPhase == 8)
        return 117;
    return 126 + subPhase;
}

bool HasDetailLine(LONG phase)
{
    return phase == 1 || phase == 2 || phase == 4;
}

void DrawAligned(CDC& dc, UINT alignment, int x, int y, const CString& text)
{
    dc.SetTextAlign(alignment);
    dc.TextOut(x, y, text);
}

// The program's other windows that need painting (where the Run
// Calculations dialog was) are painted, as a message loop paints them once
// nothing else waits; a window that asks again at once waits for the next
// report.
void PaintWaitingWindows()
{
    std::vector<HWND> painted;
    MSG message;
    while (::PeekMessage(&message, HWND(), WM_PAINT, WM_PAINT, PM_REMOVE)) {
        if (std::find(painted.begin(), painted.end(), message.hwnd) != painted.end())
            break;
        painted.push_back(message.hwnd);
        ::DispatchMessage(&message);
    }
}

} // namespace

const char* SimRunString(int64_t id)
{
    if (id < std::numeric_limits<int16_t>::min() || id > std::numeric_limits<int16_t>::max())
        return "";
    return GetPanorixString(static_cast<int16_t>(id));
}

// The status window

CSimStatDlg::CSimStatDlg(CWnd* parent) : CKAPDlg(SimStatusScreenId, SimStatusScreenId, parent)
{
    m_bFirstInit = 1;
    SimStatusLastPhase = -1;
}

CSimStatDlg::CSimStatDlg(ModelessTag, CWnd* parent) : CKAPDlg(SimStatusScreenId, SimStatusScreenId, parent)
{
    m_bFirstInit = 1;
    SimStatusLastPhase = -1;
    m_nModal = 0;
    if (Create(KapDialogTemplate, parent)) {
        // Painted before the first report draws, so that the paint does not
        // blank what the report drew.
        ShowWindow(SW_SHOW);
        UpdateWindow();
    }
}

CSimStatDlg::~CSimStatDlg()
{
    // Whichever way the window went (the run's end, its system menu, Alt+F4),
    // no report may reach this object again.
    if (SimStatusWindow == this)
        SimStatusWindow = nullptr;
    if (m_pPumpWatch) {
        m_pPumpWatch->gone = true;
        m_pPumpWatch->cancel = m_nCancel;
    }
    m_pCancelButton = nullptr;
}

BOOL CSimStatDlg::OnInitDialog()
{
    if (m_bFirstInit) {
        PlaceCodedDialog(StatusWidth, StatusHeight);
        SetWindowText(SimRunString(600));
        int width = ScaleX(StatusWidth);
        CString caption = SimRunString(601);
        m_pCancelButton = new CKAPButton;
        // The rectangle is in pixels already (scale flag 0); the button
        // leaves room beside its text.
        CRect place(width / 2 - ScaleX(80), ScaleY(65), width / 2 - ScaleX(80) + ScaleX(160),
                    ScaleY(65) + ScaleY(25));
        if (m_pCancelButton->Create(caption, 1, place, this, SimCancelButtonId,
                                    {.command = UnboundCommand,
                                     .controlType = ControlTypeButton,
                                     .fontFlags = FontSemiBold,
                                     .prompt = caption,
                                     .deleteFlag = 1})) {
            m_pCancelButton->SetFocus();
        } else {
            delete m_pCancelButton; // no window was made to delete it
            m_pCancelButton = nullptr;
        }
        m_bFirstInit = 0;
    }
    return CDialog::OnInitDialog();
}

void CSimStatDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
}

LONG CSimStatDlg::UpdateProgress(LONG phase, LONG subPhase, LONG month, LONG day, LONG year)
{
    int width = ScaleX(StatusWidth);
    {
        CClientDC dc(this);
        CFont* before = dc.SelectObject(GetStyleFont(FontNormal, 0, 0));
        COLORREF background = DefaultDialogBackground ? ::GetSysColor(COLOR_BTNFACE) : RGB(255, 255, 255);
        auto blank = [&](int top, int bottom) {
            CRect line(10, ScaleY(top), width - 20, ScaleY(bottom));
            dc.SetBkColor(background);
            dc.ExtTextOut(line.left, line.top, ETO_OPAQUE, &line, "", 0, nullptr);
            dc.SetBkMode(TRANSPARENT);
        };
        if (phase <= 6 && phase != SimStatusLastPhase) {
            blank(PhaseTop, PhaseBottom);
            int64_t id = phase >= 0 ? 603 + int64_t{phase} : 624 - int64_t{phase};
            DrawAligned(dc, TA_CENTER, width / 2, ScaleY(PhaseTextTop), SimRunString(id));
        }
        if (HasDetailLine(phase)) {
            blank(DetailTop, DetailBottom);
            int y = ScaleY(DetailTop);
            if (subPhase == 0) {
                DrawAligned(dc, TA_CENTER, width / 2, y, SimRunString(602));
            } else if (subPhase >= 9 && subPhase <= 10) {
                DrawAligned(dc, TA_CENTER, width / 2, y, SimRunString(SubPhaseStringId(subPhase)));
            } else if (subPhase >= 1 && subPhase <= 8) {
                int x = width * 45 / 100;
                DrawAligned(dc, TA_RIGHT, x, y, CString(SimRunString(SubPhaseStringId(subPhase))) + ", ");
                CString date;
                date.Format(" %ld, %ld", static_cast<long>(day), static_cast<long>(year));
                DrawAligned(dc, TA_LEFT, x, y, SimRunString(117 + int64_t{month}) + date);
            }
        } else if (phase != SimStatusLastPhase) {
            blank(DetailTop, DetailBottom);
        }
        SimStatusLastPhase = phase;
        dc.SelectObject(before);
    }

    // What is waiting for the window or its controls (the cancel button's
    // click among it) is handled now: the run holds the only thread.
    HWND window = m_hWnd;
    PumpWatch watch;
    PumpWatch* outer = m_pPumpWatch;
    m_pPumpWatch = &watch;
    MSG message;
    while (::PeekMessage(&message, window, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The program's quit is kept for its own loop.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        ::TranslateMessage(&message);
        ::DispatchMessage(&message);
        if (watch.gone)
            break;
    }
    if (!watch.gone)
        PaintWaitingWindows();
    if (watch.gone) {
        // The window went with this object; an outer pump must hear of it.
        if (outer)
            *outer = watch;
        return watch.cancel ? 1 : 0;
    }
    m_pPumpWatch = outer;
    return m_nCancel ? 1 : 0;
}

void CSimStatDlg::OnCancelRun()
{
    m_nCancel = 1;
    UpdateProgress(0, 0, 0, 0, 0);
}

namespace run {

LONG SimProgressCallback(LONG phase, LONG subPhase, LONG month, LONG day, LONG year)
{
    if (!SimStatusWindow) {
        auto* window = new CSimStatDlg(CKAPDlg::Modeless, AfxGetMainWnd());
        if (window->GetSafeHwnd())
            SimStatusWindow = window;
        else
            delete window;
    }
    return SimStatusWindow ? SimStatusWindow->UpdateProgress(phase, subPhase, month, day, year) : 0;
}

} // namespace run

void DestroySimStatus()
{
    if (SimStatusWindow) {
        SimStatusWindow->DestroyWindow();
        SimStatusWindow = nullptr;
    }
}

// The run

namespace {

CString IniString(const char* section, const char* key)
{
    CString value;
    GetIniString(value, section, key);
    return value;
}

// Why the run cannot start from this model, or an empty text.
CString ReasonNotToRun(CVeloraDoc* document)
{
    if (GETVYNVALID() == 0)
        return "A valid building description must exist  "
               " before a simulation can be performed.  "
               "Select File - Open to open a Velora project file, or describe"
               " the building from scratch in the Describe Building module.";
    CString defaultProject = IniString("paths", "DefaultProjPath") + IniString("files", "defaultProject");
    if (document && document->GetPathName().CompareNoCase(defaultProject) == 0)
        return "This building description must be saved as a Velora project"
               " before a simulation can be performed.  "
               "Select File - Save As to save the building description to a "
               "Velora project file.";
    return CString();
}

void ShowExclamation(CMainFrame* frame, const CString& text)
{
    frame->MessageBox(text, "Run Calculations", MB_ICONEXCLAMATION | MB_OK);
}

// The kinds of the model's components the run left out, by the names the
// component dialogs give them, told after the status window's last line:
// the results are kept, but they do not account for those components.
void SayWhatWasNotSimulated(CMainFrame* frame)
{
    char commands[512] = {};
    if (LOADRIXNOTSIMULATED(commands, sizeof commands) <= 0)
        return;
    CString kinds;
    std::set<std::string> named; // commands of one kind name it once
    std::istringstream names(commands);
    for (std::string name; names >> name;) {
        VynInfo info;
        info.commandName = name.c_str();
        int16_t type = GETVYNINFO(&info, 1) ? CommandComponentType(info.command) : int16_t{-1};
        const char* kind = type >= 0 ? SimRunString(720 + int64_t{type}) : "";
        std::string shown = *kind ? kind : name;
        if (named.insert(shown).second)
            kinds += CString(kinds.IsEmpty() ? "" : ", ") + shown.c_str();
    }
    frame->MessageBox("The simulation is complete, but it left out these kinds of components of the "
                      "building description, which it does not simulate yet: " +
                          kinds + ".  The results do not account for them.",
                      "Run Calculations", MB_ICONINFORMATION | MB_OK);
}

// Runs the simulation on the engine's input just written and, unless the run
// was cancelled or failed, tells the results viewer about its results. A run
// the runner reports as failed has left the old results as they were, so
// they are not announced as new.
void SimulateAndHandOver(CMainFrame* frame, const CString& weatherPath)
{
    CString engineDirectory = IniString("paths", "QENZPath");
    AfxGetApp()->BeginWaitCursor();
    SHORT result = RUNLOADSSIMULATION(ProjectDirectory, engineDirectory, ProjectName, weatherPath,
                                      SimProgressCallback, 1);
    AfxGetApp()->EndWaitCursor();
    LONG cancelled = SimProgressCallback(-1, 0, 0, 0, 0);
    if (cancelled || result != 0)
        return;
    if (!WriteNonHourlyKeyFile(ProjectDirectory, ProjectName))
        ShowExclamation(frame, "Error Writing Non-Hourly Key File.");
    UpdateRecentResults(ProjectDirectory, ProjectName, weatherPath);
    SayWhatWasNotSimulated(frame);
}

// While Run Calculations is open and while the run goes on, the windows of
// the module the run was started from stay on the screen: painted again
// where a dialog was, they paint that module (its plan, its bar's choices
// and Create icons), not the run's state, whichever of the dialogs stays
// open; a screen made again meanwhile (on a change of a value its
// conditions read) is that module's, with its bars, and not a second run.
// The database bar, if it was laid out for the run's state, is laid out for
// the module again.
class ShownModuleDuringRun {
public:
    ShownModuleDuringRun(CMainFrame* frame, int16_t shown) : m_kept(CurrentModuleState)
    {
        if (shown == CalculateState)
            return;
        CurrentModuleState = shown;
        if (frame->m_bDBNavBarShown && frame->m_wndDBNavBar.m_hWnd)
            ::RedrawWindow(frame->m_wndDBNavBar.m_hWnd, nullptr, HRGN(),
                           RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    ~ShownModuleDuringRun() { CurrentModuleState = m_kept; }
    ShownModuleDuringRun(const ShownModuleDuringRun&) = delete;
    ShownModuleDuringRun& operator=(const ShownModuleDuringRun&) = delete;

private:
    int16_t m_kept;
};

// Asks for the run and makes it; true when components with errors stopped it.
bool AskAndRun(CMainFrame* frame, CVeloraDoc* document, int16_t shownModule)
{
    CWndProtector frameHeld(frame);
    ShownModuleDuringRun shown(frame, shownModule);
    CRunCalcDlg dialog(frame);
    if (dialog.DoModal() != IDOK || frameHeld.Gone())
        return false;
    if (ProjectDirectory.IsEmpty() || ProjectName.IsEmpty()) {
        AfxMessageBox("Invalid project directory and/or file name.", MB_OK);
        return false;
    }
    SHORT invalid = 0;
    VYNCHECKCOMPONENTS(&invalid);
    if (invalid != 0)
        return true;

    CVeloraDoc::ShowStatusText(GetPanorixString(525));
    CString inputFile = document ? document->m_strInputFile : CString();
    AfxGetApp()->BeginWaitCursor();
    TESSAROINITFILEDIRINFO(ProjectDirectory, IniString("paths", "QENZPath"), inputFile);
    const bool written = static_cast<int32_t>(WRITEVYNSTDFILE()) == 0;
    AfxGetApp()->EndWaitCursor();
    if (written) {
        CVeloraDoc::ShowStatusText(GetPanorixString(526));
        CString weatherFile = document ? document->m_strWeatherFile : CString();
        CString weatherPath =
            IniString("paths", "WeatherPath") + weatherFile + IniString("extensions", "WeatherExt");
        bool exists = PathExists(weatherPath);
        if (!exists)
            ShowExclamation(frame, "Weather File " + weatherPath + " does not exist.");
        if (!weatherFile.IsEmpty() && exists)
            SimulateAndHandOver(frame, weatherPath);
        THREEDRESETDATA();
        ResetLookupCaches(0);
        DestroySimStatus();
    }
    CVeloraDoc::ShowStatusText(" ");
    return false;
}

} // namespace

namespace run {

LRESULT RunSimulation(CMainFrame* frame, int16_t previousState)
{
    CVeloraDoc* document = GetCurrentDoc();
    bool invalidComponents = false;
    // The dialogs and the run run loops of their own: the frame may be gone
    // when they return.
    CWndProtector frameHeld(frame);
    CString reason = ReasonNotToRun(document);
    if (!reason.IsEmpty())
        AfxMessageBox(reason, MB_OK);
    else
        invalidComponents = AskAndRun(frame, document, previousState);
    if (frameHeld.Gone())
        return 0;

    int16_t next = previousState == CalculateState ? int16_t{0} : previousState;
    if (invalidComponents) {
        CheckComponents(frame);
        return 0;
    }
    return frame->NavigateTo(static_cast<UINT>(next));
}

} // namespace run

namespace {

// The navigation's step into module state 36 and LOADRIX's progress reports
// reach the run through the rooms below it.
[[maybe_unused]] const bool RunInstalled =
    (TheRunServices().runSimulation = &run::RunSimulation,
     TheAppServices().simProgressCallback = &run::SimProgressCallback, true);

} // namespace
