// A program on the window manager alone that another program drives through
// the cross-program link, as the results viewer is driven by the editor. It
// shows one main window of class "LINKPEER" (with the show command it was
// started with), takes from outside the navigation message and WM_CLOSE,
// both at once (it answers each of several navigation messages sent in a
// row), and writes the link's log lines to the host file named on its
// command line. It tells the program of class "LINKTEST" its state
// (iconic, active) at start and whenever it is activated, and answers a
// navigation message n with the navigation message n + 100; n = 0 stands
// for its own Exit, which (as the viewer's is the editor's) it posts to the
// other program as the other's Exit command, as the programs post: the
// other's window brought forward first.
#include "peerwindow.h"

#include "win/linkinternal.h"

#include <cstdio>
#include <string>

namespace {

constexpr UINT WM_NAVIGATE = 0x8005;
constexpr UINT WM_PEERSTATE = 0x8100; // wParam: 1 when iconic, lParam: 1 when active
constexpr WPARAM ID_APP_EXIT = 57665;

HWND frame;

// Restores or raises the other program's window and posts to it.
BOOL PostToTester(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND tester = FindWindow("LINKTEST", nullptr);
    if (!tester)
        return FALSE;
    peerwindow::BringForward(tester);
    return PostMessage(tester, message, wParam, lParam);
}

void ReportState()
{
    PostToTester(WM_PEERSTATE, IsIconic(frame) ? 1 : 0, GetActiveWindow() == frame ? 1 : 0);
}

LRESULT PeerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NAVIGATE:
        if (wParam == 0)
            PostToTester(WM_COMMAND, ID_APP_EXIT, 0);
        else
            PostToTester(WM_NAVIGATE, wParam + 100, 0);
        return 0;
    case WM_ACTIVATE:
        if (wParam != WA_INACTIVE && frame)
            ReportState();
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace

int main(int argc, char** argv)
{
    std::string logFile = argc > 1 ? argv[1] : "";
    programlink::internal::SetLogHandler([logFile](const std::string& line) {
        if (FILE* file = std::fopen(logFile.c_str(), "a")) {
            std::fprintf(file, "%s\n", line.c_str());
            std::fclose(file);
        }
    });
    HWND window = peerwindow::Open("LINKPEER", "Link Peer", PeerProc,
                                   {{WM_NAVIGATE, std::nullopt, programlink::Delivery::AtOnce},
                                    {WM_CLOSE, std::nullopt, programlink::Delivery::AtOnce}});
    if (!window)
        return 1;
    return peerwindow::Run(window, [window] {
        frame = window;
        ReportState();
    });
}
