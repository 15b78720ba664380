// A library with an application object, for the module life-cycle tests.
#include "classlib.h"

#include <cstring>
#include <string>

namespace {
std::string events;
}

MODULE_EXPORT void TESTLOG(const char* event)
{
    events += event;
    events += ';';
}

MODULE_EXPORT const char* TESTLOGTEXT()
{
    return events.c_str();
}

MODULE_EXPORT int TESTLIBA_SHOWBOX()
{
    return AfxMessageBox("hello from A", MB_OKCANCEL);
}

MODULE_EXPORT int TESTLIBA_FILENAME(char* buffer, int size)
{
    return GetModuleFileName(AfxGetInstanceHandle(), buffer, size);
}

// Reads a key of the INI file beside the library, found through its instance handle.
MODULE_EXPORT int TESTLIBA_READINI(char* buffer, int size)
{
    char path[130];
    int length = GetModuleFileName(AfxGetInstanceHandle(), path, sizeof path);
    std::strcpy(path + length - 3, "INI");
    return GetPrivateProfileString("test", "key", "none", buffer, size, path);
}

class CTestLibAApp : public CWinApp {
public:
    CTestLibAApp() : CWinApp("testliba.dll") {}
    BOOL InitInstance() override
    {
        TESTLOG("A start");
        SetDialogBkColor();
        return TRUE;
    }
    int ExitInstance() override
    {
        TESTLOG("A exit");
        return 0;
    }
};

CTestLibAApp theApp;
