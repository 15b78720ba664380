/*
 * The application object that starts the editor and its libraries, owns the File New, Open and
 * Import commands, and shuts everything down at exit. `InitInstance` loads the graph kit and
 * registers the main window class. It reads its options from the INI, loads the screen and library
 * data, starts the viewer, the engines and the spreadsheet kit, and opens an empty document. It
 * then hands over to the project-open dialog. `InStartup` and `AbortProjectLoad` steer `OnFileNew`
 * and `OnFileOpen` between the start-up path and the user's commands. `ExitInstance` cleans up the
 * engines, closes a viewer only if this instance launched it, and releases the kits.
 */
#include "app/veloraapp.h"

#include "app/appservices.h"
#include "base/editorstate.h"

#include "app/mainframe.h"
#include "app/newprojectdlg.h"
#include "app/projectopendlg.h"
#include "app/veloradoc.h"
#include "base/drawing.h"
#include "base/inifile.h"
#include "base/utilities.h"
#include "geometry/geometryviews.h"

#include "app/aboutdlg.h"
#include "kitentry.h"
#include "res/veloraids.h"
#include "screens/componenttypes.h"
#include "screens/screenservices.h"
#include "screens/vlmenu.h"

#include "graphkit/graphkit.h"
#include "loadrix/loadrix.h"
#include "panorix/panorix.h"
#include "prisma/prisma.h"
#include "spread/spread.h"
#include "tessaro/tessaro.h"

#include "win/commdlg.h"
#include "win/dos.h"
#include "win/help.h"
#include "win/lfile.h"
#include "win/link.h"

#include <cstring>
#include <vector>

// These names are references bound to fields of `TheCoreState`, so writing through them changes
// that shared state.
constinit int16_t& InStartup = TheCoreState.InStartup;
constinit int16_t& AltNavBarLayout = TheCoreState.AltNavBarLayout;
constinit int16_t& ScreenDataLoaded = TheCoreState.ScreenDataLoaded;
constinit int16_t& LibraryDataLoaded = TheCoreState.LibraryDataLoaded;
constinit UINT& ViewerStartResult = TheCoreState.ViewerStartResult;
constinit int16_t& LastBuildingModule = TheCoreState.LastBuildingModule;
constinit HINSTANCE& VeloraInstance = TheCoreState.VeloraInstance;
constinit int16_t& StatusCommandWidth = TheCoreState.StatusCommandWidth;
constinit int16_t& StatusKeywordWidth = TheCoreState.StatusKeywordWidth;
constinit int16_t& StatusValueSourceWidth = TheCoreState.StatusValueSourceWidth;
constinit int16_t& DrawIconButtons = TheCoreState.DrawIconButtons;
constinit CString& NonHourlyKeyCommand = TheCoreState.NonHourlyKeyCommand;
constinit CString& NonHourlyKeyText = TheCoreState.NonHourlyKeyText;

namespace {

// Reads an input file into the open model and rebuilds what the editor
// keeps of it; TRUE when the file had errors.
BOOL ImportInputFile(const char* path, const char* fileName)
{
    // The engine directory comes from the INI, and the input's own directory from the chosen path.
    CString engineDirectory, drive, directory;
    GetIniString(engineDirectory, "paths", "QENZPath");
    GetPathDrive(path, drive);
    GetPathDir(path, directory);
    AfxGetApp()->BeginWaitCursor();
    CVeloraDoc::ShowStatusText(CString("Importing VYN input file: ") + fileName);
    TESSAROINITFILEDIRINFO(drive + directory, engineDirectory, fileName);
    int32_t result = IMPORTQENVYNINPUTFILE(0);
    CVeloraDoc::ShowStatusText("Generating building dependency tree");
    // A -1 result shows a box, but the model is still rebuilt and redrawn.
    if (result == -1)
        AfxMessageBox("Error preventing call to QENVYN DLL", MB_OK);
    CVeloraDoc::RebuildFromModel(TRUE);
    ShowModelAgain(FALSE);
    CVeloraDoc::ShowStatusText(" ");
    AfxGetApp()->EndWaitCursor();
    // A result of 0 or -1 gives FALSE, so only a positive result sends the caller to check
    // components.
    return result > 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CVeloraApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND(ID_FILE_IMPORT, OnImportFile)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_COMMAND(ID_HELP_INDEX, CWinApp::OnHelpIndex)
ON_COMMAND(ID_HELP_USING, CWinApp::OnHelpUsing)
ON_COMMAND(ID_CONTEXT_HELP, CWinApp::OnContextHelp)
ON_COMMAND(ID_HELP, CWinApp::OnHelp)
ON_COMMAND(ID_DEFAULT_HELP, CWinApp::OnHelpDefault)
END_MESSAGE_MAP()

CVeloraApp::CVeloraApp() : CWinApp("Velora") {}

BOOL CVeloraApp::InitInstance()
{
    // 1. The graph kit.
    auto initialiseGraphs =
        KitEntry<graphkit::entry::InitialiseProc>("GSWDLL16", graphkit::entry::Initialise);
    // A missing entry point or a -1 result only shows a box, and start-up continues without
    // graphs.
    if (!initialiseGraphs || initialiseGraphs() == -1)
        ::MessageBox(HWND{}, "Could not load Graph Control Library", "Initialization Error", MB_ICONSTOP);
    // 2-3. The instance and the main window's class.
    VeloraInstance = m_hInstance;
    WNDCLASS windowClass{};
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = AfxWndProc;
    windowClass.hInstance = m_hInstance;
    windowClass.hIcon = LoadIcon(m_hInstance, MAKEINTRESOURCE(2));
    windowClass.hCursor = LoadCursor(HINSTANCE{}, IDC_ARROW);
    windowClass.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    windowClass.lpszClassName = MainWindowClass;
    // A failed registration stops start-up before any data or library is loaded.
    if (!RegisterClass(&windowClass))
        return FALSE;
    // 4-5.
    m_nCmdShow = SW_SHOWMAXIMIZED;
    const char* commandLine = m_lpCmdLine ? m_lpCmdLine : "";
    // `strstr` finds `/R` or `/r` anywhere in the command line, including inside a longer word.
    AltNavBarLayout = std::strstr(commandLine, "/R") || std::strstr(commandLine, "/r") ? 1 : 0;
    // 6. The splash stands while the definitions load.
    CSponsorWnd* splash = OpenSponsorWindow();
    // 7.
    StatusCommandWidth = static_cast<int16_t>(GetIniInt("options", "StatusVYNComWd", 0));
    StatusKeywordWidth = static_cast<int16_t>(GetIniInt("options", "StatusVYNKeyWd", 0));
    StatusValueSourceWidth = static_cast<int16_t>(GetIniInt("options", "StatusVYNDTWd", 80));
    DrawIconButtons = static_cast<int16_t>(GetIniInt("options", "DrawIconButtons", 1));
    // 8-9.
    BeginWaitCursor();
    // The results are kept as flags, and `LibraryDataLoaded` later decides whether the library
    // name table is loaded.
    ScreenDataLoaded = static_cast<int16_t>(PXINITALLDATA(0));
    LibraryDataLoaded = static_cast<int16_t>(PXINITLIBDATA(0));
    EndWaitCursor();
    LoadTemplateDirectory();
    // 10-11.
    AddDocTemplate(new CSingleDocTemplate(2, RUNTIME_CLASS(CVeloraDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CVLMenu)));
    SetDialogBkColor(GetSysColor(COLOR_BTNFACE), 0x00000000);
    // 12-14.
    StartViewer();
    BeginWaitCursor();
    TESSAROINITIALIZE();
    EndWaitCursor();
    BeginWaitCursor();
    LOADRIXINIT(SimProgressCallback);
    EndWaitCursor();
    // 15.
    if (!StartKits(splash)) {
        CloseSponsorWindow(splash);
        return FALSE;
    }
    // 16-17.
    InitTreeCommands();
    // The error box needs the splash as its parent, so without one the failure goes unreported.
    if (LibraryDataLoaded && !LoadLibraryNameTable(0) && splash)
        splash->MessageBox("Error loading default library data.", "Library Data Invalid", MB_OK);
    // 18-22.
    InStartup = 1;
    OnFileNew();
    LoadStdProfileSettings();
    ResetGeometryPool();
    LastBuildingModule = static_cast<int16_t>(GetIniInt("options", "DefaultBldgModule", 0));
    // A value outside 3 to `BuildingModuleLimit` becomes 4; for example, a missing key read as 0
    // becomes 4.
    if (LastBuildingModule < 3 || LastBuildingModule > BuildingModuleLimit)
        LastBuildingModule = 4;
    LoadComponentTypeTable();
    // 23-25.
    CloseSponsorWindow(splash);
    // Only the viewer's companion Exit and the module moves reach the
    // editor from other programs. A move waits for a dialog or a box open
    // here to end; the Exit comes at once, and the frame holds its close
    // until then itself.
    std::vector<programlink::AcceptedMessage> accepted;
    // The loop accepts 38 navigation states, 0 through 37.
    for (WPARAM state = 0; state <= 37; ++state)
        accepted.push_back({WM_NAVIGATE, state});
    accepted.push_back({WM_COMMAND, WPARAM(ID_APP_EXIT), programlink::Delivery::AtOnce});
    programlink::AcceptFromOutside(std::move(accepted));
    // If the user cancels the project-open dialog here, it clears `InStartup` and falls through to
    // `OnFileNew`.
    OnFileOpen();
    InStartup = 0;
    return TRUE;
}

void CVeloraApp::StartViewer()
{
    // A viewer that is already running gets result 0, so `ExitInstance` never closes a viewer this
    // instance did not start.
    if (::FindWindow(ViewerWindowClass, nullptr)) {
        ViewerStartResult = 0;
        return;
    }
    BeginWaitCursor();
    CString path;
    GetIniString(path, "paths", "LUMIRAPath");
    path += "LUMIRA.EXE";
    OFSTRUCT info{};
    if (OpenFile(path, &info, OF_EXIST) != HFILE_ERROR) {
        path += " /VL";
        // `WinExec` returns 32 or more on success, and `ExitInstance` tests that value.
        ViewerStartResult = WinExec(path, SW_SHOWMINNOACTIVE);
    } else {
        ViewerStartResult = 0;
    }
    EndWaitCursor();
}

BOOL CVeloraApp::StartKits(CWnd* splash)
{
    auto start = KitEntry<spread::entry::StartProc>("TBPRO1W", spread::entry::Start);
    auto level = KitEntry<spread::entry::LevelProc>("TBPRO1W", spread::entry::Level);
    // Both calls are made; either failing stops the program.
    BOOL started = start && start(m_hInstance);
    BOOL levelSet = level && level(3);
    if (started && levelSet)
        return TRUE;
    if (splash)
        splash->MessageBox("Could not load Spreadsheet Control Library", "Initialization Error", MB_OK);
    return FALSE;
}

// The component tree's commands: those of command list 1, in list order.
void CVeloraApp::InitTreeCommands()
{
    CIntArray* commands = PXGETVYNCOMLIST(1);
    // If the list is null or empty, the tree commands are left unset.
    if (!commands || commands->GetSize() < 1)
        return;
    // The block is the count followed by the commands; for example, a list {12, 40} becomes {2,
    // 12, 40}.
    std::vector<LONG> block(1 + static_cast<std::size_t>(commands->GetSize()));
    block[0] = commands->GetSize();
    for (int i = 0; i < commands->GetSize(); ++i)
        block[1 + static_cast<std::size_t>(i)] = commands->GetAt(i);
    INITVYNTREECOMMANDS(block.data());
}

int CVeloraApp::ExitInstance()
{
    VYNCLEANUP();
    SIMCLEANUP();
    ResetLookupCaches(1);
    DeleteSharedGdiObjects();
    // Only a viewer launched by `StartViewer` (result 32 or more) is asked to close.
    if (ViewerStartResult >= 32) {
        if (HWND viewer = ::FindWindow(ViewerWindowClass, nullptr))
            ::PostMessage(viewer, WM_CLOSE, 0, 0);
    }
    if (auto release = KitEntry<spread::entry::ReleaseProc>("TBPRO1W", spread::entry::Release))
        release();
    if (auto shutDown = KitEntry<graphkit::entry::ShutDownProc>("GSWDLL16", graphkit::entry::ShutDown))
        shutDown();
    return CWinApp::ExitInstance();
}

BOOL CVeloraApp::SaveAllModified()
{
    // It returns TRUE without looking at any document, so closing and exiting proceed with no save
    // prompt from this method.
    return TRUE;
}

BOOL CVeloraApp::OnIdle(LONG lCount)
{
    const BOOL more = CWinApp::OnIdle(lCount);
    // Geometry views are updated only on the first idle pass, and the base's answer still decides
    // whether idling goes on.
    if (lCount == 0)
        BringGeometryViewsUpToDateAtRest();
    return more;
}

void CVeloraApp::OnFileNew()
{
    // What the New Project dialog takes is the new project's: it holds it
    // until that project is open, and the open project stays as it was.
    CNewProjectDlg start(m_pMainWnd);
    // This stays FALSE at start-up or after an aborted load, so the document is not marked as a
    // new project.
    BOOL blankSlate = FALSE;
    if (!AbortProjectLoad && !InStartup) {
        blankSlate = start.DoModal() == IDOK;
        // Cancelled, File New leaves the open project as it was; at start-up
        // (the project-open dialog cancelled) there is none, and the default
        // project opens from its input file.
        if (!blankSlate && ProjectIsOpen())
            return;
    }
    // At start-up the empty document is all that is made; the default project comes later, if the
    // project-open dialog is cancelled.
    if (!NewEmptyDocument() || AbortProjectLoad || InStartup)
        return;
    if (CVeloraDoc* document = GetCurrentDoc())
        document->m_bNewProject = blankSlate ? 1 : 0;
    // The dialog's entries are stored only after the default project file opened and the load was
    // not aborted.
    if (OpenDefaultProjectFile() && !AbortProjectLoad)
        start.StoreEntries();
}

BOOL CVeloraApp::ProjectIsOpen()
{
    CVeloraDoc* document = GetCurrentDoc();
    // A document with no path name, such as a fresh empty one, counts as no open project.
    return document && !document->GetPathName().IsEmpty();
}

BOOL CVeloraApp::OpenDefaultProjectFile()
{
    CString directory, name;
    GetIniString(directory, "paths", "DefaultProjPath");
    GetIniString(name, "files", "defaultProject");
    // The two INI values are joined directly, so `DefaultProjPath` must end with a separator.
    return OpenDocumentFile(directory + name) != nullptr;
}

BOOL CVeloraApp::NewEmptyDocument()
{
    return OpenDocumentFile(nullptr) != nullptr;
}

// It follows the same steps as `OnFileNew` without the dialog, and always marks the document as a
// new project.
void CVeloraApp::OpenDefaultProject()
{
    if (!NewEmptyDocument())
        return;
    if (CVeloraDoc* document = GetCurrentDoc())
        document->m_bNewProject = 1;
    OpenDefaultProjectFile();
}

void CVeloraApp::OnFileOpen()
{
    CProjectOpenDlg dialog(m_pMainWnd);
    // A project opened through the dialog ends the command, and only a cancel leads on.
    if (dialog.DoModal() == IDOK)
        return;
    if (!AbortProjectLoad && InStartup) {
        InStartup = 0;
        OnFileNew();
    }
}

void CVeloraApp::OnImportFile()
{
    // The current drive and directory are saved so they can be restored whatever the file dialog
    // or the import changes.
    char remembered[260] = {};
    _getcwd(remembered, sizeof remembered);
    BOOL invalidComponents = FALSE;
    if (m_pMainWnd) {
        char fileName[260] = {};
        char fileTitle[260] = {};
        OPENFILENAME ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = m_pMainWnd->m_hWnd;
        ofn.lpstrFilter = "VYN Input Files (*.inp)\0*.inp\0All Files (*.*)\0*.*\0";
        ofn.lpstrFile = fileName;
        ofn.nMaxFile = sizeof fileName;
        ofn.lpstrFileTitle = fileTitle;
        ofn.nMaxFileTitle = sizeof fileTitle;
        ofn.Flags = OFN_HIDEREADONLY;
        CString extension;
        if (GetOpenFileName(&ofn))
            GetPathExt(fileName, extension);
        extension.MakeUpper();
        if (extension == ".INP")
            invalidComponents = ImportInputFile(fileName, fileTitle);
    }
    if (remembered[0]) {
        // The drive number counts from A as 1, so C becomes 3.
        _chdrive(remembered[0] - 'A' + 1);
        _chdir(remembered);
    }
    // Components are checked only after the directory is restored, and only when the import
    // reported errors.
    if (invalidComponents)
        CheckComponents(static_cast<CMainFrame*>(m_pMainWnd));
}

void CVeloraApp::OnAppExit()
{
    CWinApp::OnAppExit();
    // An exit that a failed project load asked for, refused at the save
    // prompt, leaves the editor running: later loads and File New must not
    // take the load for aborted.
    if (m_pMainWnd)
        AbortProjectLoad = 0;
}

void CVeloraApp::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}

BOOL CVeloraApp::ShowHelpFor(CWnd* pWnd)
{
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (!frame || !frame->m_hWnd)
        return FALSE;
    int32_t context = HelpContextOf(pWnd, frame, frame->m_bDataWindowShown != 0);
    // With no positive context for the window, FALSE is returned and no help opens.
    if (context <= 0)
        return FALSE;
    ::WinHelp(frame->m_hWnd, m_pszHelpFilePath, HELP_CONTEXT, static_cast<DWORD>(context));
    return TRUE;
}
