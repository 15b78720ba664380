// The launch benchmark's copy of LUMIRA.EXE: the program's own code with this
// probe beside it. Besides the marks every launch program takes
// (launchmarks.h), it notes when the main window shows the report list with
// its reports and the program has nothing left to do; it then reports and
// ends the program (launchmarks.h).
#include "launchmarks.h"

#include "shell/mainview.h"

#include "win/user.h"
#include "win/userinternal.h"

namespace {

bool ShowsTheReportList()
{
    CWinApp* app = AfxGetApp();
    auto* frame = app ? dynamic_cast<CFrameWnd*>(app->m_pMainWnd) : nullptr;
    if (!frame || !::IsWindowVisible(frame->m_hWnd))
        return false;
    auto* list = dynamic_cast<CMainView*>(frame->GetActiveView());
    return list && list->ReportList().GetCount() > 0;
}

// What the program's message loops do when they would wait for the user.
void WhenWaiting()
{
    if (ShowsTheReportList()) {
        launchmarks::Report(" window=" + std::to_string(launchmarks::Now()));
        launchmarks::End();
    }
    user::internal::WaitForEvents(user::internal::IdleWaitMilliseconds());
}

[[gnu::constructor]] void WatchTheLoops()
{
    user::internal::SetWaitHandler(WhenWaiting);
}

} // namespace
