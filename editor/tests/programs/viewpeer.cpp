// A stand-in for the results viewer: one main window of the viewer's class
// "ORVALUMIRA", shown with the show command it was started with. It writes
// what happens to it, a line each, to the host file that VIEWPEER_LOG names:
// "started <command line> iconic=<0|1> active=<0|1>" once shown, "closed"
// when WM_CLOSE arrives, "poked" when WM_POKE arrives (once it has posted
// its list), "navigated <wParam> <lParam> first=<entry>" when the editor's
// WM_NAVIGATE arrives, with the first of the recent results in "Lumira.INI".
// On WM_POKE it posts to the window of class "VELORA" the messages
// VIEWPEER_POST lists ("message:wParam" pairs, comma-separated, numbers in
// C notation), in order, or the one message a poke's lParam names, with
// the poke's wParam; each as the viewer posts to the editor: the editor's
// window restored or raised first, and its last active pop-up.
#include "peerwindow.h"

#include "win/profile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr UINT WM_POKE = WM_USER + 1;
constexpr UINT WM_NAVIGATE = 0x8005;

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

void Log(const std::string& line)
{
    std::string file = Variable("VIEWPEER_LOG");
    if (file.empty())
        return;
    if (FILE* out = std::fopen(file.c_str(), "a")) {
        std::fprintf(out, "%s\n", line.c_str());
        std::fclose(out);
    }
}

void PostToEditor(UINT message, WPARAM wParam)
{
    HWND editor = FindWindow("VELORA", nullptr);
    if (!editor)
        return;
    peerwindow::BringForward(editor);
    PostMessage(editor, message, wParam, 0);
}

void PostTheList()
{
    for (const auto& [message, wParam] : peerwindow::MessageList(Variable("VIEWPEER_POST")))
        PostToEditor(message, wParam);
}

LRESULT ViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_POKE:
        if (lParam)
            PostToEditor(static_cast<UINT>(lParam), wParam);
        else
            PostTheList();
        Log("poked");
        return 0;
    case WM_NAVIGATE: {
        char first[260] = {};
        GetPrivateProfileString("RecentResults", "Entry1", "", first, sizeof first, "Lumira.INI");
        Log("navigated " + std::to_string(wParam) + " " + std::to_string(lParam) + " first=" + first);
        return 0;
    }
    case WM_CLOSE:
        Log("closed");
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace

int main(int argc, char** argv)
{
    HWND window = peerwindow::Open("ORVALUMIRA", "Viewer Stand-in", ViewerProc,
                                   {{WM_CLOSE, std::nullopt, programlink::Delivery::AtOnce},
                                    {WM_POKE, std::nullopt},
                                    {WM_NAVIGATE, std::nullopt}});
    if (!window)
        return 1;
    return peerwindow::Run(window, [&] {
        Log(std::string("started ") + (argc > 1 ? argv[1] : "") + " iconic=" +
            (IsIconic(window) ? "1" : "0") + " active=" + (GetActiveWindow() == window ? "1" : "0"));
    });
}
