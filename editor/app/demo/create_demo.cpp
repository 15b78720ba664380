// A program for looking at the creation dialogs in the real window:
//
//     CREATEDEMO.EXE [chooser | create | naming | parameter]
//
// The editor starts on the sample project, the project-open dialog answered
// by itself, goes to the floor view of a space and chooses Edit, Create
// Component: the type chooser opens on SPACE ("chooser", the default). With
// "create" the chooser is answered with OK and the Create Space dialog that
// follows is set to copy the active space, so that its option box, the box
// of the space to copy and the two check boxes show. With "naming" that copy
// takes the space's children and is confirmed, and the Multiple Creation
// Naming dialog shows the space and its walls. With "parameter" the Create
// Parameter dialog opens instead of the chooser. Built beside the image,
// never installed; it runs on a linked copy of the image.
#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "base/messages.h"
#include "commands/componentcommands.h"
#include "demodrive.h"
#include "dialogs/createdlgs.h"
#include "res/veloraids.h"
#include "sampledemo.h"
#include "screens/componenttypes.h"
#include "screens/kapbuttons.h"
#include "screens/kapcombo.h"

#include <cstring>

namespace {

constexpr UINT CreateTimer = 2;
constexpr UINT AnswerTimer = 3;
constexpr WPARAM FloorViewState = 5;

CVeloraApp demoApp;

bool createParameter = false;

void CALLBACK ChooseCreateComponent(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    if (createParameter && (ComponentTypeTableLoaded || LoadComponentTypeTable()))
        CreateComponents(ComponentTypeCommandIndex[0], frame, 0, 0, 0, frame);
    else
        frame->PostMessage(WM_COMMAND, ID_EDIT_CREATECOMPONENT);
}

bool confirmCopy = false;

// OK in the chooser, then the Create Space dialog set to copy (with the
// space's children, confirmed, when `confirmCopy` is set).
void CALLBACK AnswerDialogs(HWND, UINT, UINT, DWORD)
{
    CWnd* active = CWnd::FromHandlePermanent(GetActiveWindow());
    if (auto* chooser = dynamic_cast<CObjectTypeDlg*>(active)) {
        chooser->PostMessage(WM_PRESSOK);
    } else if (auto* create = dynamic_cast<CCreateDlg*>(active)) {
        KillTimer(HWND{}, AnswerTimer);
        if (CKAPComboBox* options = create->m_pOptionBox) {
            options->SetCurSel(2);
            options->SendMessage(WM_STOREVALUE);
        }
        if (confirmCopy) {
            if (CKAPButton* children = create->m_pChildrenCheck)
                children->SetCheck(1);
            create->PostMessage(WM_PRESSOK);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    DemoDriveC driveC("createdemo");
    if (!driveC.Made())
        return 1;
    bool create = argc > 1 && (std::strcmp(argv[1], "create") == 0 || std::strcmp(argv[1], "naming") == 0);
    confirmCopy = argc > 1 && std::strcmp(argv[1], "naming") == 0;
    createParameter = argc > 1 && std::strcmp(argv[1], "parameter") == 0;
    return RunOnSample(
        demoApp, 0,
        [create](CMainFrame* frame) {
            frame->PostMessage(WM_NAVIGATE, FloorViewState);
            SetTimer(HWND{}, CreateTimer, 1500, ChooseCreateComponent);
            if (create)
                SetTimer(HWND{}, AnswerTimer, 500, AnswerDialogs);
        },
        false);
}
