// PRISMA's application object: it keeps the library's instance handle.
#include "classlib.h"

namespace {

HINSTANCE PrismaInstance;

class CPrismaApp : public CWinApp {
public:
    CPrismaApp() : CWinApp("prisma.dll") {}

    BOOL InitInstance() override
    {
        PrismaInstance = AfxGetInstanceHandle();
        return TRUE;
    }
};

CPrismaApp theApp;

} // namespace
