#include "shell/lumiraapp.h"
#include "base/controls.h"
#include "files/resultslists.h"

#include "base/graphkitcalls.h"
#include "base/shared.h"
#include "base/viewhelpers.h"
#include "files/nonhourly.h"
#include "report/datarequest.h"
#include "report/lumiradoc.h"
#include "res/lumiraids.h"
#include "shell/mainframe.h"
#include "shell/mainview.h"

#include "win/commdlg.h"
#include "win/dos.h"
#include "win/heldwrites.h"
#include "win/help.h"
#include "win/link.h"
#include "win/modules.h"
#include "win/print.h"
#include "win/profile.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CLumiraApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_COMMAND(ID_HELP_SEARCH, OnSearchHelp)
ON_COMMAND(ID_HELP_INDEX, CWinApp::OnHelpIndex)
ON_COMMAND(ID_HELP_USING, CWinApp::OnHelpUsing)
ON_COMMAND(ID_HELP, CWinApp::OnHelp)
ON_COMMAND(ID_CONTEXT_HELP, CWinApp::OnContextHelp)
ON_COMMAND(ID_DEFAULT_HELP, CWinApp::OnHelpDefault)
ON_COMMAND(ID_FILE_PRINT_SETUP, CWinApp::OnFilePrintSetup)
END_MESSAGE_MAP()

CLumiraApp::CLumiraApp() : CWinApp("LUMIRA Windows Application") {}

BOOL CLumiraApp::InitInstance()
{
    HeldSettings = std::make_unique<profile::HeldWrites>();
    // 1. The class VELORA finds the viewer by.
    WNDCLASS windowClass{};
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = AfxWndProc;
    windowClass.hInstance = m_hInstance;
    windowClass.hIcon = LoadIcon(m_hInstance, MAKEINTRESOURCE(IDR_COMPANION));
    windowClass.hCursor = LoadCursor(HINSTANCE{}, IDC_ARROW);
    windowClass.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    windowClass.lpszClassName = LumiraWindowClass;
    if (!RegisterClass(&windowClass))
        return FALSE;
    // 2. Beside VELORA the window keeps the show command it was started with.
    if (m_lpCmdLine && std::strstr(m_lpCmdLine, "/VL")) {
        CompanionMode = 1;
        TemplateId = IDR_COMPANION;
        // VELORA's open dialog tells the files its list leaves out: the
        // person started VELORA and is told once.
        TellUnreadableProjects = false;
    } else {
        m_nCmdShow = SW_SHOWMAXIMIZED;
    }
    // From other programs the viewer takes VELORA's Review Results, which
    // waits for a dialog or a box open here to end, and the close VELORA
    // sends at its exit, which comes at once: the frame decides itself
    // whether it waits.
    programlink::AcceptFromOutside(
        {{WM_NAVIGATE, WPARAM(0)}, {WM_CLOSE, std::nullopt, programlink::Delivery::AtOnce}});
    // 3-6.
    SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
    LoadStdProfileSettings();
    LoadReviewOptions();
    SelectDefaultPrinter();
    // 7.
    if (StartGraphKit() < 0) {
        AfxMessageBox("Cannot initialize graphics engine");
        return FALSE;
    }
    // 8. The non-hourly catalogues.
    BeginWaitCursor();
    LoadNonHourlyLists(TRUE);
    EndWaitCursor();
    // 9. The frame, the empty document and the report list.
    AddDocTemplate(new CSingleDocTemplate(static_cast<UINT>(TemplateId), RUNTIME_CLASS(CLumiraDoc),
                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CMainView)));
    OnFileNew();
    return m_pMainWnd != nullptr;
}

int16_t CLumiraApp::StartGraphKit()
{
    return GraphKit::Initialise();
}

int CLumiraApp::ExitInstance()
{
    // 1-2.
    SaveReviewOptions();
    GraphKit::ShutDown();
    // 4.
    DeleteNonHourlyLists();
    // 5.
    ProjectList.RemoveAll();
    WeatherList.RemoveAll();
    // 6.
    CloseAllResultsFiles();
    DeleteSharedGdiObjects();
    const int result = CWinApp::ExitInstance();
    // The settings changed since the last quiet point, each file in one save.
    SaveSettings();
    HeldSettings.reset();
    return result;
}

BOOL CLumiraApp::OnIdle(LONG lCount)
{
    const BOOL more = CWinApp::OnIdle(lCount);
    // The program has come to rest after what the person did (a dialog
    // closed, a report opened, a file chosen): what it wrote meanwhile is
    // saved, so that an end without ExitInstance loses none of it. A file
    // another program has locked is not waited for, which would freeze the
    // viewer while it idles: it is saved at a later quiet point, or at the
    // end, which waits.
    if (lCount == 0)
        SaveSettings(profile::LockWait::DoNotWait);
    return more;
}

void CLumiraApp::SaveSettings(profile::LockWait wait)
{
    std::vector<std::string> unsaved;
    if (!HeldSettings || profile::SaveAllHeldWrites(unsaved, wait))
        return;
    // The writes stay held and are tried again at the next quiet point; the
    // person is told once of each file.
    for (const std::string& file : unsaved) {
        if (UnsavedSettingsTold.insert(file).second)
            AfxMessageBox(("Error saving settings to file '" + file + "'.").c_str(),
                          MB_OK | MB_ICONEXCLAMATION);
    }
}

void CLumiraApp::LoadReviewOptions()
{
    ViewInBW = GetReviewIniInt("ReviewOptions", "ViewInBW", 0);
}

void CLumiraApp::SaveReviewOptions()
{
    WriteReviewIniInt("ReviewOptions", "ViewInBW", ViewInBW);
}

void CLumiraApp::SetPrinterOrientation(int16_t value)
{
    if (!m_hDevMode)
        return;
    if (auto* mode = static_cast<DEVMODE*>(GlobalLock(m_hDevMode))) {
        mode->dmOrientation = value;
        GlobalUnlock(m_hDevMode);
    }
}

void CLumiraApp::SetPrinterPaperSize(int16_t value)
{
    if (!m_hDevMode)
        return;
    if (auto* mode = static_cast<DEVMODE*>(GlobalLock(m_hDevMode))) {
        mode->dmPaperSize = value;
        GlobalUnlock(m_hDevMode);
    }
}

BOOL CLumiraApp::GetPrinterPage(CSize* size, int16_t* orientation, int16_t* paper)
{
    if (!m_hDevMode)
        return FALSE;
    auto* mode = static_cast<DEVMODE*>(GlobalLock(m_hDevMode));
    if (!mode)
        return FALSE;
    if (orientation)
        *orientation = mode->dmOrientation;
    if (paper)
        *paper = mode->dmPaperSize;
    BOOL answered = FALSE;
    if (m_hDevNames) {
        if (auto* names = static_cast<const DEVNAMES*>(GlobalLock(m_hDevNames))) {
            const char* base = reinterpret_cast<const char*>(names);
            CDC printer;
            if (printer.CreateDC(base + names->wDriverOffset, base + names->wDeviceOffset,
                                 base + names->wOutputOffset, mode)) {
                if (size) {
                    size->cx = static_cast<int>(printer.GetDeviceCaps(HORZSIZE) / 25.4 * 100);
                    size->cy = static_cast<int>(printer.GetDeviceCaps(VERTSIZE) / 25.4 * 100);
                }
                answered = TRUE;
            }
            GlobalUnlock(m_hDevNames);
        }
    }
    GlobalUnlock(m_hDevMode);
    return answered;
}

void CLumiraApp::SelectDefaultPrinter()
{
    UpdatePrinterSelection(TRUE);
}

void CLumiraApp::OnAppAbout()
{
    CDialog about(CompanionMode ? IDD_ABOUT_VELORA : IDD_ABOUT_LUMIRA, m_pMainWnd);
    about.DoModal();
}

void CLumiraApp::OnAppExit()
{
    // Beside VELORA, Exit is VELORA's: it closes the viewer at its own end.
    // A VELORA that has gone takes nothing: the viewer ends by itself.
    if (CompanionMode && PostToMainProgram(WM_COMMAND, ID_APP_EXIT, 0))
        return;
    CWinApp::OnAppExit();
}

void CLumiraApp::OnSearchHelp()
{
    HWND focus = ::GetFocus();
    static const char emptyKey[] = "";
    ::WinHelp(m_pMainWnd ? m_pMainWnd->m_hWnd : HWND(), m_pszHelpFilePath, HELP_PARTIALKEY,
              reinterpret_cast<std::uintptr_t>(emptyKey));
    if (focus)
        ::SetFocus(focus);
}

BOOL CLumiraApp::ShowHelpFor(CWnd* pWnd)
{
    CWnd* window = pWnd;
    if (auto* frame = dynamic_cast<CFrameWnd*>(window); frame && window == m_pMainWnd)
        window = frame->GetActiveView();
    if (!window)
        return FALSE;
    if (!dynamic_cast<CDialog*>(window) && !dynamic_cast<CView*>(window) && (window->GetStyle() & WS_CHILD)) {
        if (!window->OnCmdMsg(ID_ITEM_HELP, CN_COMMAND, nullptr, nullptr))
            contexthelp::ItemHelp(window);
        return TRUE;
    }
    for (CWnd* owner = window; owner; owner = owner->GetParent())
        if (owner->OnCmdMsg(ID_TOPIC_HELP, CN_COMMAND, nullptr, nullptr))
            return TRUE;
    return FALSE;
}
