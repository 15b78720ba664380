// Per-module identity. Every module of the suite (each library and program
// built on the class library) has a small anchor compiled into it that holds
// what belongs to that module alone: its application object, instance
// handle, resource module, dialog colours and runtime classes.
//
// AfxGetModuleAnchor() is deliberately hidden: a call from a module's code
// binds to that module's own anchor, so AfxGetApp() and its kin answer for
// the module that calls them.
#pragma once

#include "win/exports.h"
#include "win/handles.h"
#include "win/types.h"

struct CRuntimeClass;
class CWinApp;

namespace internal {

struct ModuleAnchor {
    const char* fileName = nullptr;      // DOS file name, such as "PANORIX.DLL"
    CRuntimeClass* firstClass = nullptr; // the module's runtime classes, newest first
    ModuleAnchor* next = nullptr;        // the process-wide list of modules
    CWinApp* app = nullptr;
    HINSTANCE instance;
    HINSTANCE resources; // 0: the module's own
    DWORD dialogBackground = 0;
    DWORD dialogText = 0;
    bool dialogColorsSet = false;
};

// The process-wide list of loaded modules, kept by the class library. A
// module registers while it is mapped, with an address inside it.
INTERNAL_API void RegisterModule(ModuleAnchor* anchor, const void* addressInModule);
INTERNAL_API void UnregisterModule(ModuleAnchor* anchor);
INTERNAL_API ModuleAnchor* FirstModule();

INTERNAL_API int ShowModuleMessageBox(ModuleAnchor& anchor, LPCSTR text, UINT type, UINT helpId);
// A box of the framework's own (about a document, a failed command), captioned
// with the program's name and owned by the program's main window or the
// pop-up it last made active, which it holds off while it waits.
INTERNAL_API int ShowProgramMessageBox(LPCSTR text, UINT type);
// The style the class library's boxes show: a caller that names no icon gets
// the one its buttons ask for (a question for Yes/No and Yes/No/Cancel, an
// exclamation for OK and OK/Cancel); an icon given is kept.
INTERNAL_API UINT WithDefaultIcon(UINT type);
INTERNAL_API int RunProgram(ModuleAnchor& program, int argc, char** argv);

} // namespace internal

__attribute__((visibility("hidden"))) internal::ModuleAnchor& AfxGetModuleAnchor();

inline CWinApp* AfxGetApp()
{
    return AfxGetModuleAnchor().app;
}
inline HINSTANCE AfxGetInstanceHandle()
{
    return AfxGetModuleAnchor().instance;
}
inline HINSTANCE AfxGetResourceHandle()
{
    internal::ModuleAnchor& anchor = AfxGetModuleAnchor();
    return anchor.resources ? anchor.resources : anchor.instance;
}
inline void AfxSetResourceHandle(HINSTANCE resources)
{
    AfxGetModuleAnchor().resources = resources;
}

// A message box captioned with the calling module's application name.
inline int AfxMessageBox(LPCSTR text, UINT type = 0, UINT helpId = 0)
{
    return internal::ShowModuleMessageBox(AfxGetModuleAnchor(), text, type, helpId);
}
