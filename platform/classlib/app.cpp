/*
 * Implements the application object and the module registry beneath it. Each module's anchor is
 * prepended to a singly linked list headed by firstModule; library anchors (file names ending
 * ".DLL") also get start and exit hooks that run their application object's InitInstance and
 * ExitInstance. The program's application object is the first anchor in that list with an
 * application object and a non-library name. RunProgram starts the pending modules, builds the
 * command line, opens the display and the program link, then calls InitInstance and Run. Run pumps
 * messages and calls OnIdle when the queue empties. The file also holds the program-wide
 * wait-cursor count, the F1 message-filter hook, help mode and the recent-file list kept in the
 * profile.
 */
#include "classlib/app.h"

#include "classlib/cmdui.h"
#include "classlib/dc.h"
#include "classlib/ddx.h"
#include "classlib/docview.h"
#include "classlib/frame.h"
#include "classlib/frameworkids.h"
#include "classlib/gdi.h"
#include "classlib/menu.h"
#include "classlib/programlink.h"
#include "classlib/wnd.h"

#include "win/commdlg.h"
#include "win/display.h"
#include "win/exports.h"
#include "win/help.h"
#include "win/hooks.h"
#include "win/link.h"
#include "win/modules.h"
#include "win/profile.h"
#include "win/usermodal.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

// In the message map below, only the first recent-file id has an update handler, because
// OnUpdateRecentFileMenu rebuilds every entry from that one placeholder; all sixteen ids open a
// file through OnOpenRecentFile.
IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
END_MESSAGE_MAP()

namespace {

// "PANORIX.DLL" -> "PANORIX".
CString StemOf(const char* fileName)
{
    // A null name gives an empty stem; only the last dot is cut, so "A.B.DLL" gives "A.B", and a
    // name without a dot is returned whole.
    CString name(fileName ? fileName : "");
    int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

bool IsLibrary(const char* fileName)
{
    size_t length = fileName ? std::strlen(fileName) : 0;
    // The match is exact and case-sensitive, and the name must be longer than the suffix, so
    // "app.dll" and ".DLL" are not libraries.
    return length > 4 && std::strcmp(fileName + length - 4, ".DLL") == 0;
}

// Start hook for a library module, with its anchor as the context; a library without an
// application object starts successfully, otherwise the instance is refreshed from the anchor and
// InitInstance's result decides.
BOOL StartLibrary(void* context)
{
    auto* anchor = static_cast<internal::ModuleAnchor*>(context);
    if (!anchor->app)
        return TRUE;
    anchor->app->m_hInstance = anchor->instance;
    return anchor->app->InitInstance();
}

void ExitLibrary(void* context)
{
    auto* anchor = static_cast<internal::ModuleAnchor*>(context);
    if (anchor->app)
        anchor->app->ExitInstance();
}

// Head of the registered anchors, newest first: RegisterModule prepends and UnregisterModule
// unlinks.
internal::ModuleAnchor* firstModule = nullptr;

// The wait cursor of the program: how many begins are not yet ended, and the
// cursor it replaced.
int g_waitCount = 0;
// Holds a meaningful value only while g_waitCount is above zero; the outermost begin sets it.
HCURSOR g_cursorBeforeWait;

// Positive nCode begins, negative ends, zero re-shows the wait cursor if any begin is pending.
// Begin, begin, end, end runs the count 1, 2, 1, 0, and only the last end restores the cursor
// saved by the first begin. An end at zero is ignored.
void WaitCursor(int nCode)
{
    HCURSOR wait = LoadCursor(HINSTANCE(), IDC_WAIT);
    if (nCode > 0) {
        HCURSOR before = SetCursor(wait);
        if (g_waitCount++ == 0)
            g_cursorBeforeWait = before;
    } else if (nCode < 0) {
        if (g_waitCount > 0 && --g_waitCount == 0)
            SetCursor(g_cursorBeforeWait);
    } else if (g_waitCount > 0) {
        SetCursor(wait);
    }
}

void DoWaitCursor(int nCode)
{
    // Goes through the program's application object so a derived DoWaitCursor is used; without one
    // the shared count is used directly.
    if (CWinApp* app = AfxGetProgramApp())
        app->DoWaitCursor(nCode);
    else
        WaitCursor(nCode);
}

// Messages that say the user did something, after which the program goes
// idle again: not the mouse resting, not painting, not the caret's timer.
bool IsIdleMessage(const MSG& message)
{
    // A mouse move of the same kind at the same point as the last one is not activity, so a
    // resting mouse cannot keep restarting idle work; the -1 start makes the first move count.
    static POINT lastMouse{-1, -1};
    static UINT lastMouseMessage = 0;
    if (message.message == WM_MOUSEMOVE || message.message == WM_NCMOUSEMOVE) {
        bool same =
            message.message == lastMouseMessage && message.pt.x == lastMouse.x && message.pt.y == lastMouse.y;
        lastMouse = message.pt;
        lastMouseMessage = message.message;
        return !same;
    }
    return message.message != WM_PAINT && message.message != WM_SYSTIMER;
}

} // namespace

namespace {

// F1 in a dialog box's or a menu's loop reaches the program through the
// message filter the program's application object installs.
HHOOK HelpKeyHook;
// The application object that installed the hook; only it unhooks, in its destructor.
const CWinApp* HelpKeyHookOwner = nullptr;

// Only dialog-box and menu loops are filtered; returning TRUE tells the loop the key was handled,
// anything else goes down the hook chain.
LRESULT HelpKeyFilter(int code, WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<MSG*>(lParam);
    if (message && (code == static_cast<int>(MSGF_DIALOGBOX) || code == static_cast<int>(MSGF_MENU)))
        if (CWinApp* app = AfxGetProgramApp();
            app && app->OnHelpKey(*message, code == static_cast<int>(MSGF_MENU)))
            return TRUE;
    return ::CallNextHookEx(HelpKeyHook, code, wParam, lParam);
}

} // namespace

// Names come from the module's file name: for "PANORIX.EXE" the exe name is "PANORIX" and the
// profile "PANORIX.INI", and the app name is the same stem unless appName is given. The help path
// is the module's full path with its extension replaced by ".HLP". Setting anchor.app is what lets
// AfxGetProgramApp and StartLibrary find this object; the F1 hook is installed at most once, and
// only by a non-library module.
CWinApp::CWinApp(internal::ModuleAnchor& anchor, const char* appName) : m_anchor(anchor)
{
    m_strAppName = appName ? CString(appName) : StemOf(anchor.fileName);
    m_pszAppName = m_strAppName;
    m_strExeName = StemOf(anchor.fileName);
    m_pszExeName = m_strExeName;
    m_hInstance = anchor.instance;
    m_strProfileName = m_strExeName + ".INI";
    m_pszProfileName = m_strProfileName;
    // Zero-filled so a failed lookup leaves an empty path, which becomes just ".HLP".
    char modulePath[260] = "";
    ::GetModuleFileName(m_hInstance, modulePath, sizeof modulePath);
    m_strHelpFilePath = modulePath;
    if (int dot = m_strHelpFilePath.ReverseFind('.'); dot >= 0)
        m_strHelpFilePath = m_strHelpFilePath.Left(dot);
    m_strHelpFilePath += ".HLP";
    m_pszHelpFilePath = m_strHelpFilePath;
    anchor.app = this;
    if (!IsLibrary(anchor.fileName) && !HelpKeyHook) {
        HelpKeyHook = ::SetWindowsHookEx(WH_MSGFILTER, HelpKeyFilter, HINSTANCE{}, HTASK{});
        HelpKeyHookOwner = this;
    }
}

// The templates are owned and deleted here; the anchor and the hook are released only if they
// still belong to this object.
CWinApp::~CWinApp()
{
    FreePrinterSelection();
    for (CDocTemplate* each : m_templates)
        delete each;
    if (m_anchor.app == this)
        m_anchor.app = nullptr;
    if (HelpKeyHookOwner == this) {
        ::UnhookWindowsHookEx(std::exchange(HelpKeyHook, HHOOK{}));
        HelpKeyHookOwner = nullptr;
    }
}

// Takes ownership: the template is deleted by the destructor.
void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    m_templates.push_back(pTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName)
{
    // Only the first template opens files; with no templates nothing opens and null is returned.
    return m_templates.empty() ? nullptr : m_templates.front()->OpenDocumentFile(lpszFileName);
}

// Stops at the first template that refuses; later templates are not asked.
BOOL CWinApp::SaveAllModified()
{
    for (CDocTemplate* each : m_templates)
        if (!each->SaveAllModified())
            return FALSE;
    return TRUE;
}

// A null name asks the first template for a new, empty document.
void CWinApp::OnFileNew()
{
    OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    CString fileName;
    // A null template offers every template's filter; cancelling opens nothing.
    if (DoPromptFileName(fileName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        OpenDocumentFile(fileName);
}

void CWinApp::OnAppExit()
{
    // Sent, not posted, so the main window's own close handling decides before this returns.
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

// Closing is deferred until the modal loops end; further calls while held add no second callback.
// The callback looks up the program's application object again, since this one may be gone, and
// posts WM_CLOSE only to a main window that still has a handle.
void CWinApp::HoldMainWindowClose()
{
    if (m_bMainWindowCloseHeld)
        return;
    m_bMainWindowCloseHeld = TRUE;
    user::WhenModalLoopsEnd([] {
        CWinApp* app = AfxGetProgramApp();
        if (!app)
            return;
        app->m_bMainWindowCloseHeld = FALSE;
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
            app->m_pMainWnd->PostMessage(WM_CLOSE);
    });
}

namespace {

// The help of the application's own help file, owned by its main window.
void HelpOfMainWindow(const CWinApp& app, UINT command)
{
    HWND owner = app.m_pMainWnd ? app.m_pMainWnd->m_hWnd : HWND{};
    ::WinHelp(owner, app.m_pszHelpFilePath, command, 0);
}

} // namespace

void CWinApp::OnHelpIndex()
{
    HelpOfMainWindow(*this, HELP_INDEX);
}

void CWinApp::OnHelpUsing()
{
    HelpOfMainWindow(*this, HELP_HELPONHELP);
}

void CWinApp::OnHelp()
{
    // Set by OnHelpKey inside a menu and consumed once, so the next F1 falls back to the
    // focus-based path.
    UINT command = std::exchange(m_nMenuHelpCommand, 0U);
    if (command != 0) {
        HWND owner = m_pMainWnd ? m_pMainWnd->m_hWnd : HWND{};
        ::WinHelp(owner, m_pszHelpFilePath, HELP_CONTEXT, command);
        return;
    }
    CWnd* focus = CWnd::GetFocus();
    // Asks about the focus window, else the main window; the base ShowHelpFor shows nothing, so
    // the index is the default.
    if (!ShowHelpFor(focus ? focus : m_pMainWnd))
        HelpOfMainWindow(*this, HELP_INDEX);
}

void CWinApp::OnHelpDefault()
{
    HelpOfMainWindow(*this, HELP_INDEX);
}

// Derived classes return TRUE once they have shown help for the window; FALSE lets callers show
// the index.
BOOL CWinApp::ShowHelpFor(CWnd*)
{
    return FALSE;
}

namespace {

// The deepest visible window under a point of the screen: the top-level
// window there, then the child under the point at each level.
HWND WindowUnder(POINT screen)
{
    // ChildWindowFromPoint returns the window itself when the point is over none of its children;
    // that, no child or a hidden child ends the descent.
    HWND window = ::WindowFromPoint(screen);
    while (window) {
        POINT client = screen;
        ::ScreenToClient(window, &client);
        HWND child = ::ChildWindowFromPoint(window, client);
        if (!child || child == window || !::IsWindowVisible(child))
            break;
        window = child;
    }
    return window;
}

// Keyboard messages, client-area mouse messages and non-client mouse messages.
bool IsInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

// The help mode's loop: the pointer is the help pointer over every window
// of the program until a click (the window under it, once the button is
// released) or Esc, a right click or the capture's loss (none). Other
// messages go on as usual.
HWND PickWindowForHelp(HWND main, HCURSOR pointer)
{
    ::SetCapture(main);
    // The previous cursor is restored when the mode ends.
    HCURSOR before = ::SetCursor(pointer);
    user::ModalLoopCount counting;
    HWND picked{};
    MSG message;
    for (;;) {
        // A lost capture or WM_QUIT, for which GetMessage returns zero, ends the mode with nothing
        // picked.
        if (::GetCapture() != main || !::GetMessage(&message, HWND(), 0, 0))
            break;
        if (message.message == WM_KEYDOWN && message.wParam == static_cast<WPARAM>(VK_ESCAPE))
            break;
        if (message.message == WM_RBUTTONDOWN || message.message == WM_NCRBUTTONDOWN)
            break;
        if (message.message == WM_LBUTTONDOWN || message.message == WM_NCLBUTTONDOWN) {
            // The click chooses; its release is the mode's too, so that
            // the window under it is not clicked.
            picked = WindowUnder(message.pt);
            // The press is not dispatched; a later press replaces the pick.
            continue;
        }
        // A release without an earlier press is swallowed below as input.
        if (picked && (message.message == WM_LBUTTONUP || message.message == WM_NCLBUTTONUP))
            break;
        // Windows would set their own pointers on these, so the help pointer is reasserted each
        // time.
        if (message.message == WM_MOUSEMOVE || message.message == WM_NCMOUSEMOVE ||
            message.message == WM_SETCURSOR) {
            ::SetCursor(pointer);
            continue;
        }
        if (IsInput(message.message))
            continue; // the mode takes every other key and button
        ::TranslateMessage(&message);
        ::DispatchMessage(&message);
    }
    // A WM_QUIT taken by this loop is posted again so the outer message loop also ends.
    if (message.message == WM_QUIT && ::GetCapture() == main)
        ::PostQuitMessage(static_cast<int>(message.wParam));
    if (::GetCapture() == main)
        ::ReleaseCapture();
    ::SetCursor(before);
    return picked;
}

} // namespace

// Uses the module's help pointer resource, else the arrow. Esc, a right click or a lost capture
// shows nothing; a picked window without help of its own gets the index.
void CWinApp::OnContextHelp()
{
    if (!m_pMainWnd || !m_pMainWnd->m_hWnd)
        return;
    HCURSOR pointer = ::LoadCursor(m_hInstance, MAKEINTRESOURCE(AFX_IDC_CONTEXTHELP));
    if (!pointer)
        pointer = ::LoadCursor(HINSTANCE{}, IDC_ARROW);
    HWND picked = PickWindowForHelp(m_pMainWnd->m_hWnd, pointer);
    if (!picked)
        return;
    if (!ShowHelpFor(CWnd::FromHandle(picked)))
        HelpOfMainWindow(*this, HELP_INDEX);
}

// Only an F1 key-down with a live main window is handled, and the key is then consumed. In a menu
// the frame's tracked command is saved, the idle-message id counting as none, the capture is
// released to end the menu's loop, and ID_HELP is posted so OnHelp shows that topic once the menu
// is gone. Outside a menu Shift+F1 sends ID_CONTEXT_HELP and F1 sends ID_HELP.
BOOL CWinApp::OnHelpKey(const MSG& msg, BOOL bInMenu)
{
    if (msg.message != WM_KEYDOWN || msg.wParam != static_cast<WPARAM>(VK_F1) || !m_pMainWnd ||
        !m_pMainWnd->m_hWnd)
        return FALSE;
    HWND main = m_pMainWnd->m_hWnd;
    if (bInMenu) {
        // The menu goes (its loop ends with the capture) and the command's
        // topic is shown once it has.
        auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
        UINT command = frame ? frame->m_nIDTracking : 0;
        m_nMenuHelpCommand = command != AFX_IDS_IDLEMESSAGE ? command : 0;
        ::ReleaseCapture();
        ::PostMessage(main, WM_COMMAND, ID_HELP, 0);
        return TRUE;
    }
    // The high bit of GetKeyState is set while the key is down.
    BOOL shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    ::SendMessage(main, WM_COMMAND, shift ? ID_CONTEXT_HELP : ID_HELP, 0);
    return TRUE;
}

namespace {

// Section and key names in the module's .INI profile.
const char RecentFileSection[] = "Recent File List";
const char PreviewSection[] = "Settings";
const char PreviewPagesKey[] = "PreviewPages";

// Keys count from one: index 0 is "File1", index 15 "File16".
CString RecentFileKey(size_t index)
{
    char key[16];
    std::snprintf(key, sizeof key, "File%u", static_cast<unsigned>(index + 1));
    return key;
}

} // namespace

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    // The cap is the number of menu ids, so asking for 20 gives 16.
    m_nMaxMRU = std::min<UINT>(nMaxMRU, ID_FILE_MRU_FILE16 - ID_FILE_MRU_FILE1 + 1);
    m_recentFiles.clear();
    for (size_t i = 0; i < m_nMaxMRU; ++i) {
        char path[260] = "";
        ::GetPrivateProfileString(RecentFileSection, RecentFileKey(i), "", path, sizeof path,
                                  m_pszProfileName);
        // Empty keys are skipped, so the list is compacted on load.
        if (path[0])
            m_recentFiles.emplace_back(path);
    }
    m_nNumPreviewPages = ::GetPrivateProfileInt(PreviewSection, PreviewPagesKey, 0, m_pszProfileName);
    // Only a loaded profile is saved again by ExitInstance.
    m_bStdProfileLoaded = TRUE;
}

void CWinApp::SaveStdProfileSettings()
{
    // Settings are saved as the program ends, with no one to tell: a line
    // that cannot be written is recorded.
    bool written = true;
    // Every slot up to the cap is written; slots past the list get a null value, which deletes the
    // key, so entries dropped during the run do not come back.
    for (size_t i = 0; i < m_nMaxMRU; ++i)
        written &= ::WritePrivateProfileString(
                       RecentFileSection, RecentFileKey(i),
                       i < m_recentFiles.size() ? static_cast<LPCSTR>(m_recentFiles[i]) : nullptr,
                       m_pszProfileName) != FALSE;
    // A zero page count is not written, so a value already in the profile stays.
    if (m_nNumPreviewPages != 0) {
        char pages[16];
        std::snprintf(pages, sizeof pages, "%u", m_nNumPreviewPages);
        written &=
            ::WritePrivateProfileString(PreviewSection, PreviewPagesKey, pages, m_pszProfileName) != FALSE;
    }
    if (!written)
        win::DebugLine(win::FailureChannel, "CLASSLIB", "CWinApp::SaveStdProfileSettings",
                       std::string(m_pszProfileName ? m_pszProfileName : "") +
                           ": a setting could not be written");
}

// Ignored when the list is disabled or the name empty. A case-insensitive match moves to the front
// instead of doubling: with a cap of 4, A B C D plus "c" gives c A B D, then adding E gives E c A
// B.
void CWinApp::AddToRecentFileList(LPCSTR lpszPathName)
{
    if (m_nMaxMRU == 0 || !lpszPathName || !*lpszPathName)
        return;
    CString path = lpszPathName;
    std::erase_if(m_recentFiles, [&](const CString& each) { return each.CompareNoCase(path) == 0; });
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > m_nMaxMRU)
        m_recentFiles.resize(m_nMaxMRU);
}

// Runs for the first recent-file id's placeholder: every recent-file item is removed and the list
// inserted at the placeholder's position, or a disabled "Recent File" item when it is empty. With
// three files at index 5 the items go to 5, 6 and 7, and m_nIndex becomes 7 so the caller's update
// loop continues after the last one; m_nIndexMax is reread because the item count changed.
void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    CMenu* menu = pCmdUI->m_pMenu;
    if (m_nMaxMRU == 0 || !menu)
        return;
    for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE16; ++id)
        menu->DeleteMenu(id, MF_BYCOMMAND);
    if (m_recentFiles.empty()) {
        menu->InsertMenu(pCmdUI->m_nIndex, MF_BYPOSITION | MF_STRING, ID_FILE_MRU_FILE1, "Recent File");
        pCmdUI->Enable(FALSE);
    } else {
        for (size_t i = 0; i < m_recentFiles.size(); ++i) {
            // An ampersand of the name shows as itself.
            CString text;
            text.Format("&%u ", static_cast<unsigned>(i + 1));
            // Doubling turns "A&B.TXT" into "A&&B.TXT", which the menu shows with a plain
            // ampersand instead of a mnemonic.
            for (const char* at = m_recentFiles[i]; *at; ++at)
                text += *at == '&' ? CString("&&") : CString(at, 1);
            menu->InsertMenu(pCmdUI->m_nIndex + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING,
                             ID_FILE_MRU_FILE1 + static_cast<UINT>(i), text);
        }
        pCmdUI->m_nIndex += static_cast<UINT>(m_recentFiles.size()) - 1;
    }
    pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
}

void CWinApp::OnOpenRecentFile(UINT nID)
{
    size_t index = nID - ID_FILE_MRU_FILE1;
    if (index >= m_recentFiles.size())
        return;
    // Copied because the erase below changes the vector.
    CString path = m_recentFiles[index];
    // A file that fails to open is dropped from the list.
    if (!OpenDocumentFile(path))
        std::erase_if(m_recentFiles, [&](const CString& each) { return each.CompareNoCase(path) == 0; });
}

// Builds the dialog's filter as pairs of NUL-terminated strings ending in an extra NUL, e.g.
// "Text\0*.TXT\0All\0*.*\0\0"; std::string keeps the embedded NULs. The default extension is the
// first template's filterExt without its leading character, so ".TXT" gives "TXT".
BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate)
{
    // Each template's filter, then all files.
    std::string filters;
    CString defaultExtension;
    for (CDocTemplate* each : m_templates) {
        if (pTemplate && each != pTemplate)
            continue;
        CString name, extension;
        if (each->GetDocString(name, CDocTemplate::filterName) &&
            each->GetDocString(extension, CDocTemplate::filterExt)) {
            filters += std::string(name) + '\0' + '*' + std::string(extension) + '\0';
            if (defaultExtension.IsEmpty())
                defaultExtension = extension.Mid(1);
        }
    }
    CString all, title;
    AfxFormatString1(all, AFX_IDS_ALLFILTER, nullptr);
    AfxFormatString1(title, nIDSTitle, nullptr);
    filters += std::string(all) + '\0' + "*.*" + '\0' + '\0';

    char chosen[260] = "";
    // The initializer zeroed the last byte and strncpy never writes it, so the name stays
    // terminated.
    std::strncpy(chosen, fileName, sizeof chosen - 1);
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_pMainWnd ? m_pMainWnd->m_hWnd : HWND();
    ofn.lpstrFilter = filters.c_str();
    ofn.lpstrFile = chosen;
    ofn.nMaxFile = sizeof chosen;
    ofn.lpstrTitle = title;
    ofn.lpstrDefExt = defaultExtension.IsEmpty() ? nullptr : static_cast<LPCSTR>(defaultExtension);
    ofn.Flags = lFlags;
    // Cancel or failure returns FALSE and leaves fileName unchanged.
    if (!(bOpenFileDialog ? ::GetOpenFileName(&ofn) : ::GetSaveFileName(&ofn)))
        return FALSE;
    fileName = chosen;
    return TRUE;
}

// The base start always succeeds; a derived program creates its main window here.
BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    if (m_bStdProfileLoaded)
        SaveStdProfileSettings();
    return 0;
}

// While the queue is empty, OnIdle runs with counts 0, 1, 2… until it returns FALSE; then every
// waiting message is pumped, and a message that counts as user activity re-arms idle at count 0.
// PeekMessage with PM_NOREMOVE only looks. On WM_QUIT, Run returns ExitInstance's value.
int CWinApp::Run()
{
    bool idle = true;
    LONG idleCount = 0;
    for (;;) {
        while (idle && !::PeekMessage(&m_msgCur, HWND(), 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = false;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(m_msgCur)) {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessage(&m_msgCur, HWND(), 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinApp::PumpMessage()
{
    // GetMessage returns zero for WM_QUIT, which ends Run.
    if (!::GetMessage(&m_msgCur, HWND(), 0, 0))
        return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

// Count 0 updates the command UI of a visible main window and all its descendants; count 1 frees
// the temporary wrapper maps. Only count 0 returns TRUE, so each idle period runs exactly these
// two steps.
BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount <= 0) {
        CWnd* main = m_pMainWnd;
        if (main && main->m_hWnd && main->IsWindowVisible()) {
            main->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
            main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE);
        }
    } else if (lCount == 1) {
        CWnd::DeleteTempMap();
        CMenu::DeleteTempMap();
        CDC::DeleteTempMap();
        CGdiObject::DeleteTempMap();
    }
    return lCount < 1;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    // F1 is checked first, and only by the program's own application object.
    if (pMsg->message == WM_KEYDOWN && this == AfxGetProgramApp() && OnHelpKey(*pMsg, FALSE))
        return TRUE;
    // Walks from the target window up through its parents, offering the message to each wrapped
    // window until one takes it or the main window is reached. While modeless windows are
    // disabled, reaching a top-level window ends the walk untranslated.
    for (HWND window = pMsg->hwnd; window; window = ::GetParent(window)) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(window)) {
            if (wnd->PreTranslateMessage(pMsg))
                return TRUE;
            if (wnd == m_pMainWnd)
                return FALSE;
        }
        if (m_nModelessDisabled > 0 && !(::GetWindowLong(window, GWL_STYLE) & WS_CHILD))
            return FALSE;
    }
    // A modeless dialog's keys may still be the main window's accelerators.
    return m_pMainWnd && m_pMainWnd->m_hWnd ? m_pMainWnd->PreTranslateMessage(pMsg) : FALSE;
}

void CWinApp::DoWaitCursor(int nCode)
{
    WaitCursor(nCode);
}

// Disables nest as a count; enables beyond the disables are ignored rather than going negative.
void CWinApp::EnableModeless(BOOL bEnable)
{
    m_nModelessDisabled += bEnable ? -1 : 1;
    m_nModelessDisabled = std::max(m_nModelessDisabled, 0);
}

void CCmdTarget::BeginWaitCursor()
{
    DoWaitCursor(1);
}

void CCmdTarget::EndWaitCursor()
{
    DoWaitCursor(-1);
}

void CCmdTarget::RestoreWaitCursor()
{
    DoWaitCursor(0);
}

BOOL AfxWaitCursorShown()
{
    // True while any begin is unmatched in the shared count.
    return g_waitCount > 0;
}

// The list is newest first, so the most recently registered program module with an application
// object wins; library modules are never returned.
CWinApp* AfxGetProgramApp()
{
    for (internal::ModuleAnchor* anchor = firstModule; anchor; anchor = anchor->next) {
        if (anchor->app && !IsLibrary(anchor->fileName))
            return anchor->app;
    }
    return nullptr;
}

CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetProgramApp();
    return app ? app->m_pMainWnd : nullptr;
}

// Stored on this module's anchor, so each module keeps its own dialog colours.
void CWinApp::SetDialogBkColor(DWORD background, DWORD text)
{
    m_anchor.dialogBackground = background;
    m_anchor.dialogText = text;
    m_anchor.dialogColorsSet = true;
}

BOOL AfxStartModules()
{
    // A nonzero result from modules::StartPending is reported as failure.
    return modules::StartPending() ? FALSE : TRUE;
}

void AfxStopModules()
{
    modules::ExitAll();
}

namespace internal {

void RegisterModule(ModuleAnchor* anchor, const void* addressInModule)
{
    // The module registry gives the instance from an address inside the module; only libraries get
    // start and exit hooks, with the anchor as their context.
    anchor->instance = modules::Register(anchor->fileName, addressInModule);
    if (IsLibrary(anchor->fileName))
        modules::SetHooks(anchor->instance, {StartLibrary, ExitLibrary, anchor});
    anchor->next = firstModule;
    firstModule = anchor;
}

void UnregisterModule(ModuleAnchor* anchor)
{
    // Unlinks through a pointer to the link, so the head needs no special case; an anchor not in
    // the list is still unregistered.
    for (ModuleAnchor** link = &firstModule; *link; link = &(*link)->next) {
        if (*link == anchor) {
            *link = anchor->next;
            break;
        }
    }
    modules::Unregister(anchor->instance);
}

ModuleAnchor* FirstModule()
{
    return firstModule;
}

// An icon already chosen is kept; otherwise MB_YESNO becomes MB_YESNO | MB_ICONQUESTION and MB_OK
// gains the exclamation icon.
UINT WithDefaultIcon(UINT type)
{
    if (type & MB_ICONMASK)
        return type;
    switch (type & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL:
        return type | MB_ICONEXCLAMATION;
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return type | MB_ICONQUESTION;
    default: // abort/retry/ignore and retry/cancel have none
        return type;
    }
}

namespace {

HWND SafeOwnerWindow()
{
    CWnd* owner = CWnd::GetSafeOwner();
    return owner ? owner->m_hWnd : HWND();
}

} // namespace

int ShowModuleMessageBox(ModuleAnchor& anchor, LPCSTR text, UINT type, UINT)
{
    // The caption is the module's application name, or its file stem without one; the last
    // argument is unused.
    CString caption = anchor.app ? CString(anchor.app->m_pszAppName) : StemOf(anchor.fileName);
    // The box belongs to the active window, which it disables while it shows
    // (the dialog whose value it refused); without one, to the program's.
    HWND owner = ::GetActiveWindow();
    if (!owner)
        owner = SafeOwnerWindow();
    return ::MessageBox(owner, text, caption, WithDefaultIcon(type));
}

int ShowProgramMessageBox(LPCSTR text, UINT type)
{
    // Without a program application object the box goes through AfxMessageBox instead.
    CWinApp* app = AfxGetProgramApp();
    if (!app)
        return AfxMessageBox(text, type);
    return ::MessageBox(SafeOwnerWindow(), text, app->m_pszAppName, WithDefaultIcon(type));
}

// On failure the reason's first letter is capitalized and shown; the result is false, but
// RunProgram carries on.
bool OpenProgramLink(ModuleAnchor& program)
{
    if (programlink::Open())
        return true;
    // Without it the programs cannot find each other's windows: the person
    // is told why, since the commands that go to another program will fail.
    std::string why = programlink::WhyNotOpen();
    if (!why.empty())
        why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
    ShowModuleMessageBox(
        program, ("This program cannot reach the other programs, nor they it.\n\n" + why + ".").c_str(),
        MB_OK, 0);
    return false;
}

// Order of a program's life: start modules, check the application object, build the command line,
// start display and link, InitInstance, then Run or ExitInstance, then tear down link, display and
// modules in that order. The arguments are joined with single spaces, so {"prog", "a", "b c"}
// gives "a b c". m_lpCmdLine points into m_strCmdLine's buffer and is valid only while that string
// is unchanged.
int RunProgram(ModuleAnchor& program, int argc, char** argv)
{
    programs::AdoptStartEnvironment();
    // A library that refuses to start has said why in its own message box.
    if (!AfxStartModules())
        return 1;
    CWinApp* app = program.app;
    if (!app) {
        std::fprintf(stderr, "%s: the program has no application object\n", program.fileName);
        modules::ExitAll();
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            app->m_strCmdLine += ' ';
        app->m_strCmdLine += argv[i];
    }
    app->m_lpCmdLine = app->m_strCmdLine.GetBuffer(0);
    app->m_hInstance = program.instance;
    app->m_nCmdShow = static_cast<int>(programs::StartShowCommand());
    display::Start(app->m_pszAppName ? app->m_pszAppName : program.fileName);
    // Other programs reach this one's windows while it runs; what it takes
    // from them its InitInstance says.
    OpenProgramLink(program);
    // A failed InitInstance skips Run and returns ExitInstance's value.
    int result = app->InitInstance() ? app->Run() : app->ExitInstance();
    programlink::Close();
    display::Stop();
    modules::ExitAll();
    return result;
}

} // namespace internal
