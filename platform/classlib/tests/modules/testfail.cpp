// A library that refuses to start, as a library does when something it
// needs is missing.
#include "classlib.h"

MODULE_EXPORT int TESTFAIL_PRESENT()
{
    return 1;
}

class CTestFailApp : public CWinApp {
public:
    CTestFailApp() : CWinApp("testfail.dll") {}
    BOOL InitInstance() override
    {
        AfxMessageBox("Could not load TESTNONE.DLL", MB_ICONSTOP);
        return FALSE;
    }
};

CTestFailApp theApp;
