// A library that depends on TESTLIBA.DLL.
#include "classlib.h"

MODULE_EXPORT void TESTLOG(const char* event);

MODULE_EXPORT int TESTLIBB_SHOWBOX()
{
    return AfxMessageBox("hello from B");
}

class CTestLibBApp : public CWinApp {
public:
    CTestLibBApp() : CWinApp("testlibb.dll") {}
    BOOL InitInstance() override
    {
        TESTLOG("B start");
        return TRUE;
    }
    int ExitInstance() override
    {
        TESTLOG("B exit");
        return 0;
    }
};

CTestLibBApp theApp;
