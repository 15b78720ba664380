// CWinApp: the application object. Each library and each program has at
// most one; its name captions the module's message boxes and its instance
// handle finds the module's files. A library's InitInstance is its start
// hook (a FALSE result refuses the library) and ExitInstance its exit hook.
#pragma once

#include "classlib/cstring.h"
#include "classlib/object.h"

#include "win/messagebox.h"
#include "win/programs.h"

class PLATFORM_API CWinApp : public CObject {
    DECLARE_DYNAMIC(CWinApp)
public:
    // Compiled into the module that declares the application object, so that
    // the object joins that module.
    explicit CWinApp(const char* appName = nullptr) : CWinApp(AfxGetModuleAnchor(), appName) {}
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // Runs the program until it ends; its result is the exit code.
    virtual int Run();

    // Sets the background and text colours of the module's dialogs.
    void SetDialogBkColor(DWORD background = 0x00C0C0C0, DWORD text = 0x00000000);

    const char* m_pszAppName;
    const char* m_pszExeName = nullptr;
    HINSTANCE m_hInstance;
    HINSTANCE m_hPrevInstance;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;

protected:
    CWinApp(internal::ModuleAnchor& anchor, const char* appName);

private:
    internal::ModuleAnchor& m_anchor;
    CString m_strAppName;
    CString m_strExeName;
    CString m_strCmdLine;

    friend int internal::RunProgram(internal::ModuleAnchor&, int, char**);
};

// Starts every library module not started yet, in dependency order; FALSE
// when one refused (its message box has been shown). Test programs call it in
// place of a program's start.
PLATFORM_API BOOL AfxStartModules();
// Runs the libraries' exit hooks in reverse order.
PLATFORM_API void AfxStopModules();
