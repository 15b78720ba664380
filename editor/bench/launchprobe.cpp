// The launch benchmark's copy of VELORA.EXE: the program's own code with this
// probe beside it. Besides the marks every launch program takes
// (launchmarks.h), it notes when the project-open dialog waits for the user
// (and answers it with OK, as a user opening the sample project does) and
// when the main window shows the opened project with nothing left to do; it
// then reports and ends the program (launchmarks.h).
#include "launchmarks.h"

#include "app/mainframe.h"

#include "win/user.h"
#include "win/userinternal.h"

namespace {

long long dialogShown = 0;

bool ShowsTheOpenedProject()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || !::IsWindowVisible(frame->m_hWnd))
        return false;
    CDocument* document = frame->GetActiveDocument();
    return document && !document->GetPathName().IsEmpty();
}

// What the program's message loops do when they would wait for the user.
void WhenWaiting()
{
    if (!dialogShown) {
        HWND dialog = ::FindWindow(nullptr, "Open Velora Project");
        if (dialog && ::IsWindowVisible(dialog)) {
            dialogShown = launchmarks::Now();
            ::PostMessage(dialog, WM_COMMAND, IDOK, 0);
            return;
        }
    } else if (ShowsTheOpenedProject()) {
        launchmarks::Report(" dialog=" + std::to_string(dialogShown) +
                            " window=" + std::to_string(launchmarks::Now()));
        launchmarks::End();
    }
    user::internal::WaitForEvents(user::internal::IdleWaitMilliseconds());
}

[[gnu::constructor]] void WatchTheLoops()
{
    user::internal::SetWaitHandler(WhenWaiting);
}

} // namespace
