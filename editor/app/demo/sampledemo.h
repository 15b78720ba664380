// What the demos that run the editor on the sample project share: the
// project-open dialog answered by itself, and the editor started, handed
// its first step and run until it ends.
#pragma once

#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "base/inifile.h"
#include "res/veloraids.h"
#include "screens/frameservices.h"

#include "classlib.h"
#include "win/display.h"
#include "win/user.h"

#include <functional>

// A timer procedure: OK in the project-open dialog once it is there.
inline void CALLBACK AnswerOpenDialog(HWND, UINT, UINT id, DWORD)
{
    if (HWND dialog = FindWindow(nullptr, "Open Velora Project")) {
        KillTimer(HWND{}, id);
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    }
}

// Starts `app` on the sample project with [options] ConfirmExistence set to
// `confirmExistence` (left as it is when negative), calls `started` with the
// main frame and runs the editor: its exit code, 1 when it did not start.
// Without `viewer` the results viewer is not found, so that its window does
// not cover the editor's.
inline int RunOnSample(CVeloraApp& app, int confirmExistence, const std::function<void(CMainFrame*)>& started,
                       bool viewer = true)
{
    display::Start("Velora");
    if (!AfxStartModules())
        return 1;
    if (confirmExistence >= 0 && !WriteIniInt("options", "ConfirmExistence", confirmExistence))
        return 1;
    if (!viewer && !WriteIniString("paths", "LUMIRAPath", "C:\\NOVIEWER\\"))
        return 1;
    // The demos begin on the sample, without the start-up notice.
    if (!WriteIniInt("options", "StartupHelpDialog", 0))
        return 1;
    SetTimer(HWND{}, 0, 200, AnswerOpenDialog);
    int result = 1;
    if (app.InitInstance()) {
        if (CMainFrame* frame = GetMainFrame())
            started(frame);
        result = app.Run();
    }
    display::Stop();
    return result;
}

// Gives the focus to the active view's control `id` and posts the quick
// menu's `command` for it, as the user's choice from the control's menu;
// false when the view has no such control.
inline bool PostQuickCommandOn(UINT id, UINT command)
{
    CMainFrame* frame = GetMainFrame();
    CView* view = frame ? frame->GetActiveView() : nullptr;
    CWnd* control = view ? view->GetDlgItem(id) : nullptr;
    if (!control)
        return false;
    control->SetFocus();
    SetQuickMenuFlags(static_cast<WORD>(1u << (command - ID_QUICK_FIRST)));
    frame->PostMessage(WM_COMMAND, command, 0);
    return true;
}
