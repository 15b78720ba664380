#include "classlib/app.h"

#include "win/display.h"
#include "win/link.h"
#include "win/modules.h"

#include <cstdio>
#include <cstring>

IMPLEMENT_DYNAMIC(CWinApp, CObject)

namespace {

// "PANORIX.DLL" -> "PANORIX".
CString StemOf(const char* fileName)
{
    CString name(fileName ? fileName : "");
    int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

bool IsLibrary(const char* fileName)
{
    size_t length = fileName ? std::strlen(fileName) : 0;
    return length > 4 && std::strcmp(fileName + length - 4, ".DLL") == 0;
}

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

internal::ModuleAnchor* firstModule = nullptr;

} // namespace

CWinApp::CWinApp(internal::ModuleAnchor& anchor, const char* appName) : m_anchor(anchor)
{
    m_strAppName = appName ? CString(appName) : StemOf(anchor.fileName);
    m_pszAppName = m_strAppName;
    m_strExeName = StemOf(anchor.fileName);
    m_pszExeName = m_strExeName;
    m_hInstance = anchor.instance;
    anchor.app = this;
}

CWinApp::~CWinApp()
{
    if (m_anchor.app == this)
        m_anchor.app = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return 0;
}

int CWinApp::Run()
{
    return ExitInstance();
}

void CWinApp::SetDialogBkColor(DWORD background, DWORD text)
{
    m_anchor.dialogBackground = background;
    m_anchor.dialogText = text;
    m_anchor.dialogColorsSet = true;
}

BOOL AfxStartModules()
{
    return modules::StartPending() ? FALSE : TRUE;
}

void AfxStopModules()
{
    modules::ExitAll();
}

namespace internal {

void RegisterModule(ModuleAnchor* anchor, const void* addressInModule)
{
    anchor->instance = modules::Register(anchor->fileName, addressInModule);
    if (IsLibrary(anchor->fileName))
        modules::SetHooks(anchor->instance, {StartLibrary, ExitLibrary, anchor});
    anchor->next = firstModule;
    firstModule = anchor;
}

void UnregisterModule(ModuleAnchor* anchor)
{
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

int ShowModuleMessageBox(ModuleAnchor& anchor, LPCSTR text, UINT type, UINT)
{
    CString caption = anchor.app ? CString(anchor.app->m_pszAppName) : StemOf(anchor.fileName);
    return ::MessageBox(HWND(), text, caption, type);
}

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
    programlink::Open();
    int result = app->InitInstance() ? app->Run() : app->ExitInstance();
    programlink::Close();
    display::Stop();
    modules::ExitAll();
    return result;
}

} // namespace internal
