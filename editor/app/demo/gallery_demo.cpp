// A program for the gallery of every screen the installation defines:
//
//     GALLERY.EXE list
//     GALLERY.EXE target
//
// "list" prints one line for each definition PANORIX loaded, tab-separated:
// its kind (MENU, NAVBAR, DATAWIN, DIAGWIN, DIALOG, TABPAGE), its id, the
// target that shows it, 1 when the definition is scaled with the screen (the
// menu screen and the scalable dialogs) else 0, and its name.
// With a target, the editor starts on the sample project, the project-open
// dialog answered by itself, and goes there as its navigation does (a module
// state 0-37, a screen dialog 2500-2999, a tab-dialog page 3000-3999, or
// "schedule", the schedule editor on its annual page, which is placed in
// code and is listed as CODED). The data window of a module state that no view of its own shows (the building
// as a whole, the run, the results) is the target "data" and the state: a
// plain module view is put up at that state, its band showing the window the
// state defines. The
// prompt to create what the target needs is answered with OK, and so are the
// creation dialogs that follow, so that the screen shows a component's
// values (with GALLERY_CONFIRM=0 nothing is created). With GALLERY_READY set, the file it names is made once
// the target is shown and painted, for the picture. Built beside the image, never installed; it runs on a
// linked copy of the image. tools/gallery/gallery snaps every target of the list.
#include "base/messages.h"
#include "commands/navigation.h"
#include "commands/quickmenus.h"
#include "demodrive.h"
#include "dialogs/commitdialogs.h"
#include "dialogs/createdlgs.h"
#include "sampledemo.h"
#include "screens/componenttypes.h"
#include "screens/kapdlg.h"
#include "screens/kaptabdlg.h"
#include "screens/moduleviews.h"
#include "screens/vynindex.h"
#include "tests/requiredanswers.h"

#include "panorix/panorix.h"
#include "tessaro/tessaro.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

// A module view with nothing above its data window, for the states that no
// view of their own shows.
class CDataWindowView : public CModuleView {
    DECLARE_DYNCREATE(CDataWindowView)
public:
    CDataWindowView() : CModuleView("Data Window", BuildControls) {}

private:
    static int16_t BuildControls;
};

IMPLEMENT_DYNCREATE(CDataWindowView, CModuleView)
int16_t CDataWindowView::BuildControls = 1;

namespace {

constexpr int ModuleStates = 38;
// The bars show in every building module; this one shows both.
constexpr int BarsShownAt = 5;

CVeloraApp demoApp;
WPARAM Target = 0;
// The state whose data window alone is shown (a "data" target); -1 for none.
int16_t DataWindowState = -1;
constexpr const char* DataWindowTarget = "data";
// The schedule editor's target, and the page it opens on.
constexpr const char* ScheduleTarget = "schedule";
constexpr UINT ScheduleEditorPage = 31780;
bool ScheduleShown = false;

// A module state's name: the title of its data window (the first label of
// the band), else its state number.
std::string StateName(int16_t state)
{
    const CPXDataWin* window = PXGETDATAWINDOW(state, -1);
    const CPXLabel* title =
        window && window->m_rootCase.m_labels.GetSize() > 0 ? window->m_rootCase.m_labels.GetAt(0) : nullptr;
    return title ? std::string(static_cast<const char*>(title->m_strText)) : "state " + std::to_string(state);
}

// A title without the ": " that a caption's value follows.
std::string Title(const CString& title)
{
    std::string text = static_cast<const char*>(title);
    while (!text.empty() && (text.back() == ' ' || text.back() == ':'))
        text.pop_back();
    return text;
}

void Line(const char* kind, int id, const std::string& target, int scaled, const std::string& name)
{
    std::printf("%s\t%d\t%s\t%d\t%s\n", kind, id, target.c_str(), scaled, name.c_str());
}

void Line(const char* kind, int id, int target, int scaled, const std::string& name)
{
    Line(kind, id, std::to_string(target), scaled, name);
}

// Every definition, found by the lookups the editor uses: module states in
// order, then the dialog and tab-dialog id ranges.
int List()
{
    if (!AfxStartModules() || !PXINITALLDATA(0))
        return 1;
    for (int16_t state = 0; state < ModuleStates; ++state) {
        if (const CPXMenu* menu = PXGETMENU(state))
            Line("MENU", menu->m_nID, state, 1, "Main Menu");
        if (const CPXNavBar* bar = PXGETNAVBAR(state))
            Line("NAVBAR", bar->m_nID, BarsShownAt, 0, state == 0 ? "Module Bar" : "Building-Module Bar");
        if (const CPXDataWin* window = PXGETDATAWINDOW(state, -1)) {
            const std::string target =
                ModuleStateView(state) ? std::to_string(state) : DataWindowTarget + std::to_string(state);
            Line("DATAWIN", window->m_nID, target, 0, StateName(state));
        }
        if (const CPXDiagWin* window = PXGETDIAGWINDOW(state, -1))
            Line("DIAGWIN", window->m_nID, state, 0, StateName(state));
    }
    for (int16_t id = 2500; id <= 2999; ++id)
        if (const CPXDlgWin* dialog = PXGETDLGWINDOW(id))
            Line("DIALOG", id, id, dialog->m_bScalable ? 1 : 0, Title(dialog->m_strTitle));
    for (int16_t id = 3000; id <= 3999; ++id) {
        const CPXTabDlgPage* page = PXGETTABDLGPAGE(id);
        const CPXTabDlgSheet* sheet = page ? PXGETTABDLGWINDOW(id) : nullptr;
        if (sheet)
            Line("TABPAGE", id, id, sheet->m_bScalable ? 1 : 0,
                 Title(sheet->m_strTitle) + " - " + static_cast<const char*>(page->m_strCaption));
    }
    // The schedule editor, placed in code rather than defined, on its
    // annual page.
    Line("CODED", static_cast<int>(ScheduleEditorPage), ScheduleTarget, 0,
         "Edit/View Schedule Data - Annual Compare/Edit");
    std::fflush(stdout);
    return 0;
}

// OK to the navigation prompt and to the creation dialogs it opens.
void CALLBACK AnswerCreation(HWND, UINT, UINT, DWORD)
{
    if (HWND box = FindWindow(nullptr, "Velora Navigation")) {
        PostMessage(box, WM_COMMAND, IDOK, 0);
        return;
    }
    const HWND activeWindow = GetActiveWindow();
    CWnd* active = CWnd::FromHandlePermanent(activeWindow);
    // A message box over a creation dialog (a creation the model refuses)
    // is answered, and a Create dialog that is still there after its OK is
    // cancelled: the target is then shown without the component.
    if (!active) {
        CWnd* owner = CWnd::FromHandlePermanent(GetWindow(activeWindow, GW_OWNER));
        if (dynamic_cast<CCreateDlg*>(owner) || dynamic_cast<CRequiredDlg*>(owner))
            PostMessage(activeWindow, WM_COMMAND, IDOK, 0);
        return;
    }
    static HWND createConfirmed = HWND{};
    if (auto* create = dynamic_cast<CCreateDlg*>(active)) {
        if (create->m_hWnd == createConfirmed) {
            create->PostMessage(WM_COMMAND, IDCANCEL);
            return;
        }
        createConfirmed = create->m_hWnd;
    } else {
        createConfirmed = HWND{};
    }
    // A type the creation asks for and nobody chose: the first the list
    // offers.
    if (auto* create = dynamic_cast<CCreateDlg*>(active); create && create->m_pTypeBox &&
                                                          create->m_pTypeBox->IsWindowVisible() &&
                                                          create->m_pTypeBox->GetCurSel() < 0)
        for (int i = 0; i < create->m_pTypeBox->GetCount(); ++i)
            if (static_cast<int32_t>(create->m_pTypeBox->GetItemData(i)) > 0) {
                create->m_pTypeBox->SetCurSel(i);
                break;
            }
    if (auto* required = dynamic_cast<CRequiredDlg*>(active))
        GiveRequiredValues(required);
    if (dynamic_cast<CObjectTypeDlg*>(active) || dynamic_cast<CCreateDlg*>(active) ||
        dynamic_cast<CRequiredDlg*>(active))
        active->PostMessage(WM_PRESSOK);
}

// Whether the target is up: the module state current (the building module
// reached from BUILDING), the run's dialog, or the screen dialog or the tab
// dialog turned to the page. The viewer of Review Results is not found.
bool TargetShown()
{
    if (ScheduleShown)
        return FindWindow(nullptr, "Edit/View Schedule Data") != HWND{};
    if (DataWindowState >= 0) {
        CMainFrame* frame = GetMainFrame();
        CView* view = frame ? frame->GetActiveView() : nullptr;
        return CurrentModuleState == DataWindowState && view &&
               view->IsKindOf(RUNTIME_CLASS(CDataWindowView));
    }
    if (Target < static_cast<WPARAM>(ModuleStates)) {
        if (Target == 2)
            return CurrentModuleState >= 3 && CurrentModuleState <= 35;
        if (Target == 36)
            return FindWindow(nullptr, "Run Calculations") != HWND{};
        return Target == 37 || CurrentModuleState == static_cast<int16_t>(Target);
    }
    const auto id = static_cast<int16_t>(Target);
    for (HWND each : ScreenDialogWindows()) {
        CWnd* window = CWnd::FromHandlePermanent(each);
        if (auto* dialog = dynamic_cast<CKAPDlg*>(window); dialog && dialog->m_nScreenId == id)
            return true;
        if (auto* sheet = dynamic_cast<CKAPTabDlg*>(window); sheet && sheet->FindPageId(id) >= 0)
            return true;
    }
    return false;
}

// Checked when the queue is idle, so the screen has painted by then; the
// target must still be up at the next check, so that a screen the creation
// rebuilds once more is not taken half made.
void CALLBACK TellShown(HWND, UINT, UINT id, DWORD)
{
    static int checksShown = 0;
    checksShown = TargetShown() ? checksShown + 1 : 0;
    if (checksShown < 2)
        return;
    KillTimer(HWND{}, id);
    if (const char* ready = std::getenv("GALLERY_READY"))
        std::ofstream{ready} << Target << '\n';
}

// The sample has no domestic hot-water loop: the water heater's screen gets
// one, so that the heater made for it serves a loop of its kind and the
// schematic shows it there.
constexpr WPARAM WaterHeaterState = 23;

void AddDomesticHotWaterLoop()
{
    VynIndex loops{"CIRCULATION-LOOP", "TYPE"};
    if (!loops.Resolve())
        return;
    LONG loop = VYNCREATEOBJECT(loops.command, 0, "Domestic hot water");
    LONG changes = 0;
    if (loop <= 0 || !INSERTVYNTREENODE(0, loops.command, loop, &changes))
        return;
    LONG dhw = GETVYNSYMBOLINDEX(GETVYNSYMBOLTYPE(loops.command, loops.keyword), "DHW");
    VYNSETDATA(loops.command, loops.keyword, &dhw, loop, 0, 0, 1, -1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 1);
}

void CALLBACK Navigate(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    if (Target == WaterHeaterState && DataWindowState < 0)
        AddDomesticHotWaterLoop();
    CMainFrame* frame = GetMainFrame();
    if (frame && ScheduleShown) {
        // The editor opens on the sample's first schedule, made the active
        // one as a choice in a list makes it.
        VynIndex schedules{"SCHEDULE"};
        LONG symbol =
            schedules.Resolve()
                ? VYNSYMBOLNAMETOINDEX("Office occupancy", GETSYMBOLTYPEFROMVYNCOMMAND(schedules.command))
                : 0;
        LONG schedule = symbol > 0 ? GETVYNREFIDXFROMCOMSYMIDXS(schedules.command, symbol) : 0;
        LONG changes = 0;
        if (schedule > 0 && GETACTIVEVYNREFERENCE(schedules.command) != schedule) {
            INSERTVYNTREENODE(0, schedules.command, schedule, &changes);
            SETACTIVEVYNREFERENCE(schedule, 0, 1);
        }
        SetTimer(HWND{}, 3, 500, TellShown);
        RunScheduleEditor(frame, 0, static_cast<int16_t>(ScheduleEditorPage));
        return;
    }
    if (frame && DataWindowState >= 0) {
        CurrentModuleState = DataWindowState;
        frame->SwitchView(RUNTIME_CLASS(CDataWindowView));
    } else if (frame) {
        frame->PostMessage(WM_NAVIGATE, Target);
    }
    SetTimer(HWND{}, 3, 500, TellShown);
}

} // namespace

int main(int argc, char** argv)
{
    DemoDriveC driveC("gallery");
    if (!driveC.Made())
        return 1;
    if (argc > 1 && std::strcmp(argv[1], "list") == 0)
        return List();
    const size_t dataPrefix = std::strlen(DataWindowTarget);
    if (argc > 1 && std::strcmp(argv[1], ScheduleTarget) == 0)
        ScheduleShown = true;
    else if (argc > 1 && std::strncmp(argv[1], DataWindowTarget, dataPrefix) == 0)
        DataWindowState = static_cast<int16_t>(std::atoi(argv[1] + dataPrefix));
    else if (argc > 1)
        Target = static_cast<WPARAM>(std::atoi(argv[1]));
    // GALLERY_CONFIRM=0 goes without creating what the target lacks.
    const char* confirm = std::getenv("GALLERY_CONFIRM");
    return RunOnSample(
        demoApp, confirm && std::strcmp(confirm, "0") == 0 ? 0 : 1,
        [](CMainFrame*) {
            SetTimer(HWND{}, 1, 3000, Navigate);
            SetTimer(HWND{}, 2, 400, AnswerCreation);
        },
        false);
}
