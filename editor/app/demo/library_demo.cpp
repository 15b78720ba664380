// A program for looking at the library selection in the real window:
//
//     LIBDEMO.EXE
//
// The editor starts on the sample project, the project-open dialog answered
// by itself, takes the installation's second library as the project's user
// library and opens the library selection for a construction. The dialog is
// set to the LAYERS-INPUT category and to its entry of the user library, so
// that the categories, the entries of both libraries and the description
// panel with the library's name and file show. Built beside the image, never
// installed; it runs on a linked copy of the image.
#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "app/veloradoc.h"
#include "base/messages.h"
#include "commands/componentcommands.h"
#include "demodrive.h"
#include "dialogs/librarydlgs.h"
#include "sampledemo.h"
#include "screens/kapcombo.h"

#include "keyvant/keyvant.h"

namespace {

constexpr UINT OpenTimer = 2;
constexpr UINT CategoryTimer = 3;
constexpr UINT EntryTimer = 4;

CVeloraApp demoApp;

CLibraryDlg* OpenLibraryDialog()
{
    return dynamic_cast<CLibraryDlg*>(CWnd::FromHandlePermanent(GetActiveWindow()));
}

// Chooses the entry of that text in the box as a user does.
void Choose(CKAPComboBox* box, const char* text)
{
    int index = box ? box->FindStringExact(-1, text) : -1;
    if (index < 0)
        return;
    box->SetCurSel(index);
    box->SendMessage(WM_STOREVALUE);
}

void CALLBACK ChooseEntry(HWND, UINT, UINT id, DWORD)
{
    if (CLibraryDlg* dialog = OpenLibraryDialog()) {
        KillTimer(HWND{}, id);
        Choose(dialog->m_pEntryBox, "Timber frame wall");
    }
}

void CALLBACK ChooseCategory(HWND, UINT, UINT id, DWORD)
{
    if (CLibraryDlg* dialog = OpenLibraryDialog()) {
        KillTimer(HWND{}, id);
        Choose(dialog->m_pCategoryBox, "LAYERS-INPUT");
        SetTimer(HWND{}, EntryTimer, 500, ChooseEntry);
    }
}

void CALLBACK OpenLibrary(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    if (auto* document = static_cast<CVeloraDoc*>(frame->GetActiveDocument())) {
        document->m_strUserLibrary = "USERLIB.LIB";
        document->m_nUserLibraryIndex = 1;
    }
    VynInfo info;
    info.commandName = "CONSTRUCTION";
    if (!GETVYNINFO(&info, 0))
        return;
    SetTimer(HWND{}, CategoryTimer, 500, ChooseCategory);
    CreateComponentFromLibrary(info.command, frame, 0, 0, frame);
}

} // namespace

int main()
{
    DemoDriveC driveC("librarydemo");
    if (!driveC.Made())
        return 1;
    return RunOnSample(
        demoApp, 0, [](CMainFrame*) { SetTimer(HWND{}, OpenTimer, 1500, OpenLibrary); }, false);
}
