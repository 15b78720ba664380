// The library's application object: its name captions the library's message
// boxes, its instance handle finds PANORIX.INI. It is compiled into the
// library alone, never into test programs that link the library's objects.
#include "classlib.h"
#include "defaultdata.h"
#include "library.h"
#include "stringtables.h"
#include "tables.h"

namespace {

class CPanorixApp : public CWinApp {
public:
    CPanorixApp() : CWinApp("panorix.dll") {}

    BOOL InitInstance() override
    {
        // Light grey dialogs (red, green and blue 192) with black text.
        SetDialogBkColor(0x00C0C0C0, 0x00000000);
        return TRUE;
    }

    int ExitInstance() override
    {
        panorix::DeleteTables();
        panorix::DeleteTextTables();
        panorix::DeleteDefaultData();
        panorix::DeleteLibraryCatalogue();
        return CWinApp::ExitInstance();
    }
};

CPanorixApp theApp;

} // namespace
