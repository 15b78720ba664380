// CWinApp: the application object. Each library and each program has at
// most one; its name captions the module's message boxes and its instance
// handle finds the module's files. A library's InitInstance is its start
// hook (a FALSE result refuses the library) and ExitInstance its exit hook.
#pragma once

#include "classlib/cstring.h"
#include "classlib/msgmap.h"
#include "classlib/object.h"

#include "win/messagebox.h"
#include "win/programs.h"

#include <vector>

class CCmdUI;
class CDC;
class CDocTemplate;
class CPrintDialog;
struct PRINTDLG;
class CDocument;
class CWnd;

class PLATFORM_API CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    // Compiled into the module that declares the application object, so that
    // the object joins that module.
    explicit CWinApp(const char* appName = nullptr) : CWinApp(AfxGetModuleAnchor(), appName) {}
    ~CWinApp() override;

    virtual BOOL InitInstance();
    // Asks every document about its changes; FALSE when one was cancelled.
    virtual BOOL SaveAllModified();
    virtual int ExitInstance();
    // Runs the program's message loop until WM_QUIT, going idle whenever the
    // queue is empty; its result is ExitInstance's.
    virtual int Run();
    // Called while the queue is empty, with the count of calls since the
    // last message: at 0 the main window and its bars run their update
    // handlers, at 1 the temporary objects are freed. TRUE asks for more.
    virtual BOOL OnIdle(LONG lCount);
    // Offers a retrieved message to the windows it is for, from the window
    // up to the main window; TRUE when one took it.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Retrieves and dispatches one message; FALSE at WM_QUIT.
    BOOL PumpMessage();
    // 1 begins the wait cursor, -1 ends it, 0 shows it again; begins nest.
    virtual void DoWaitCursor(int nCode);
    // FALSE while a modal loop of the class library runs (a property
    // sheet's): a top-level window's keys are then offered to it alone, not
    // to its owner or the main window. Calls nest.
    void EnableModeless(BOOL bEnable);

    // The templates' documents: the application owns its templates.
    void AddDocTemplate(CDocTemplate* pTemplate);
    // The first template's document, made new or opened from the file.
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    // The common Open or Save dialog over the template's files (all
    // templates' when null); FALSE when cancelled.
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    // Closes the main window, which ends the program.
    afx_msg void OnAppExit();
    // A close of the main window that came while a modal loop runs waits:
    // the main window is sent it again (posted) once the outermost loop has
    // ended, so the code that ran the loop goes on with its windows. Closes
    // that come meanwhile are one close.
    void HoldMainWindowClose();
    // The help file's contents, and how to use help. F1 (OnHelp) shows the
    // topic of the highlighted menu command while a menu is open, else the
    // topic ShowHelpFor finds for the window with the focus; Shift+F1
    // (OnContextHelp) turns the pointer into the help pointer until a click,
    // whose window's topic ShowHelpFor shows, or Esc. Where no topic is
    // found, the contents.
    afx_msg void OnHelpIndex();
    afx_msg void OnHelpUsing();
    afx_msg void OnHelp();
    afx_msg void OnHelpDefault();
    afx_msg void OnContextHelp();
    // Shows the help topic of a window (a control, a view, a dialog); FALSE
    // when the program has none for it. The program's own answer: the class
    // library knows no topics.
    virtual BOOL ShowHelpFor(CWnd* pWnd);
    // F1 (Shift+F1) from the program's loop, a dialog box's or a menu's:
    // TRUE when it became a help command.
    BOOL OnHelpKey(const MSG& msg, BOOL bInMenu);

    // The recent-file list, kept in the Windows directory's INI of the
    // program's name: up to `nMaxMRU` files (none when 0), newest first.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    // Puts the file at the head of the list (once); nothing without a list.
    virtual void AddToRecentFileList(LPCSTR lpszPathName);
    const std::vector<CString>& GetRecentFileList() const { return m_recentFiles; }
    // The File menu's entries of the list, in place of the first one's item.
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    // Opens the entry's file; one that does not open leaves the list.
    afx_msg void OnOpenRecentFile(UINT nID);

    // "NAME.INI" of the program's file name.
    const char* m_pszProfileName = nullptr;
    // The program's path with the extension ".HLP".
    const char* m_pszHelpFilePath = nullptr;

    // The printer the program prints on: the blocks of a DEVMODE and a
    // DEVNAMES, null until the first print, print setup or preview takes
    // the system's default printer. The application frees them.
    HGLOBAL m_hDevMode;
    HGLOBAL m_hDevNames;
    // Pages the print preview shows at once (0: its own choice), kept with
    // the standard profile settings.
    UINT m_nNumPreviewPages = 0;

    // Takes the system's default printer when there is none yet, when
    // `bForceDefaults`, or when the printer kept was the default and the
    // default has changed since.
    void UpdatePrinterSelection(BOOL bForceDefaults);
    // Puts the printer's blocks into the record; FALSE when there is none.
    BOOL GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg);
    // A context on the printer, attached to `dc`; FALSE when there is no
    // printer or the context cannot be made.
    BOOL CreatePrinterDC(CDC& dc);
    // Runs the dialog on the application's printer and keeps what it chose.
    int DoPrintDialog(CPrintDialog* pPD);
    afx_msg void OnFilePrintSetup();

    // Sets the background and text colours of the module's dialogs.
    void SetDialogBkColor(DWORD background = 0x00C0C0C0, DWORD text = 0x00000000);

    const char* m_pszAppName;
    const char* m_pszExeName = nullptr;
    HINSTANCE m_hInstance;
    HINSTANCE m_hPrevInstance;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    CWnd* m_pMainWnd = nullptr;
    MSG m_msgCur{};

protected:
    CWinApp(internal::ModuleAnchor& anchor, const char* appName);

private:
    internal::ModuleAnchor& m_anchor;
    std::vector<CDocTemplate*> m_templates;
    std::vector<CString> m_recentFiles;
    UINT m_nMaxMRU = 0;
    int m_nModelessDisabled = 0;
    // The menu command whose topic F1 asked for while its menu was open.
    UINT m_nMenuHelpCommand = 0;
    BOOL m_bMainWindowCloseHeld = FALSE;
    BOOL m_bStdProfileLoaded = FALSE;
    void FreePrinterSelection();
    CString m_strProfileName;
    CString m_strHelpFilePath;
    CString m_strAppName;
    CString m_strExeName;
    CString m_strCmdLine;

    friend int internal::RunProgram(internal::ModuleAnchor&, int, char**);

public:
    DECLARE_MESSAGE_MAP()
};

// The running program's application object (null before one is made) and
// its main window.
PLATFORM_API CWinApp* AfxGetProgramApp();
PLATFORM_API CWnd* AfxGetMainWnd();
// Whether a wait cursor is begun and not yet ended.
PLATFORM_API BOOL AfxWaitCursorShown();

// Starts every library module not started yet, in dependency order; FALSE
// when one refused (its message box has been shown). Test programs call it in
// place of a program's start.
PLATFORM_API BOOL AfxStartModules();
// Runs the libraries' exit hooks in reverse order.
PLATFORM_API void AfxStopModules();
