// The launch benchmark's copy of VELORA.EXE: the program's own code with this
// probe beside it. It notes the monotonic clock when the loader has mapped
// the program and its libraries (before any library's initialisers run),
// when the libraries' initialisers are done (the program's first
// constructor), when the project-open dialog waits for the user (and answers
// it with OK, as a user opening the sample project does), and when the main
// window shows the opened project with nothing left to do. It then writes
// the times, the processor time the process has taken and how many shared
// objects it holds to the descriptor named by VELORA_LAUNCH_REPORT and ends
// the program at once.
#include "app/mainframe.h"

#include "win/user.h"
#include "win/userinternal.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <link.h>
#include <string>
#include <unistd.h>

namespace {

long long Now(clockid_t clock = CLOCK_MONOTONIC)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

long long loaded = 0, initialised = 0, dialogShown = 0;

void MarkLoaded(int, char**, char**)
{
    loaded = Now();
}

// Runs before the initialisers of every shared object the program needs.
[[gnu::section(".preinit_array"), gnu::used]] void (*const markLoaded)(int, char**, char**) = MarkLoaded;

int SharedObjects()
{
    int count = 0;
    ::dl_iterate_phdr([](dl_phdr_info*, size_t, void* counted) { return ++*static_cast<int*>(counted), 0; },
                      &count);
    return count;
}

[[noreturn]] void Report()
{
    const std::string line = "loaded=" + std::to_string(loaded) +
                             " initialised=" + std::to_string(initialised) +
                             " dialog=" + std::to_string(dialogShown) + " window=" + std::to_string(Now()) +
                             " cpu=" + std::to_string(Now(CLOCK_PROCESS_CPUTIME_ID)) +
                             " objects=" + std::to_string(SharedObjects()) + "\n";
    if (const char* descriptor = std::getenv("VELORA_LAUNCH_REPORT"))
        (void)!::write(std::atoi(descriptor), line.data(), line.size());
    ::_exit(0);
}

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
            dialogShown = Now();
            ::PostMessage(dialog, WM_COMMAND, IDOK, 0);
            return;
        }
    } else if (ShowsTheOpenedProject()) {
        Report();
    }
    user::internal::WaitForEvents(user::internal::IdleWaitMilliseconds());
}

[[gnu::constructor(101)]] void MarkInitialised()
{
    initialised = Now();
    user::internal::SetWaitHandler(WhenWaiting);
}

} // namespace
