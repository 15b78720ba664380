// A stand-in for the results viewer: one main window of the viewer's class
// "ORVALUMIRA", shown with the show command it was started with. It writes
// what happens to it, a line each, to the host file that VIEWPEER_LOG names:
// "started <command line> iconic=<0|1> active=<0|1>" once shown, "closed"
// when WM_CLOSE arrives, "poked" when WM_POKE arrives, "navigated <wParam>
// <lParam> first=<entry>" when the editor's WM_NAVIGATE arrives, with the
// first of the recent results in "Lumira.INI". On WM_POKE it also
// posts to the window of class "VELORA" the messages VIEWPEER_POST lists
// ("message:wParam" pairs, comma-separated, numbers in C notation), in order.
#include "peerwindow.h"

#include "win/profile.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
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

void PostTheList()
{
    HWND editor = FindWindow("VELORA", nullptr);
    std::stringstream list(Variable("VIEWPEER_POST"));
    std::string pair;
    while (std::getline(list, pair, ',')) {
        std::size_t colon = pair.find(':');
        if (colon == std::string::npos)
            continue;
        UINT message = static_cast<UINT>(std::strtoul(pair.substr(0, colon).c_str(), nullptr, 0));
        WPARAM wParam = static_cast<WPARAM>(std::strtoul(pair.substr(colon + 1).c_str(), nullptr, 0));
        if (editor)
            PostMessage(editor, message, wParam, 0);
    }
}

LRESULT ViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_POKE:
        Log("poked");
        PostTheList();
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
    HWND window =
        peerwindow::Open("ORVALUMIRA", "Viewer Stand-in", ViewerProc,
                         {{WM_CLOSE, std::nullopt}, {WM_POKE, std::nullopt}, {WM_NAVIGATE, std::nullopt}});
    if (!window)
        return 1;
    return peerwindow::Run(window, [&] {
        Log(std::string("started ") + (argc > 1 ? argv[1] : "") + " iconic=" +
            (IsIconic(window) ? "1" : "0") + " active=" + (GetActiveWindow() == window ? "1" : "0"));
    });
}
