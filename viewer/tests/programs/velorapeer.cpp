// A stand-in for the editor beside the viewer: one main window of the
// editor's class "VELORA", shown with the show command it was started with.
// With VELORAPEER_DIALOG set it first opens an owned pop-up "Peer Dialog"
// (as a modal dialog of the editor would stand) and then shows itself
// minimised. It writes what happens to it, a line each, to the host file
// that VELORAPEER_LOG names: "started" once shown, "navigated <wParam>
// iconic=<0|1> top=<caption of its topmost window>" when WM_NAVIGATE
// arrives, "command <wParam>" for WM_COMMAND, "poked" for WM_POKE. On
// WM_POKE it first posts to the window of class "ORVALUMIRA" the messages
// VELORAPEER_POST lists ("message:wParam" pairs, comma-separated, numbers
// in C notation), in order, or the one message a poke's lParam names,
// with the poke's wParam; before a WM_NAVIGATE it brings the viewer
// forward as the editor's Review Results does (its window shown maximised
// when iconic, else raised, then its last active pop-up raised). With
// VELORAPEER_EXIT set it ends as the editor does: on its Exit command
// (57665) or a poke it posts the list (the close the editor posts the
// viewer at its exit) and destroys its window.
#include "peerwindow.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr UINT WM_POKE = WM_USER + 1;
constexpr UINT WM_NAVIGATE = 0x8005;
constexpr WPARAM ExitCommand = 57665;

HWND MainWindow;

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

void Log(const std::string& line)
{
    std::string file = Variable("VELORAPEER_LOG");
    if (file.empty())
        return;
    if (FILE* out = std::fopen(file.c_str(), "a")) {
        std::fprintf(out, "%s\n", line.c_str());
        std::fclose(out);
    }
}

std::string Caption(HWND window)
{
    char text[64] = {};
    if (window)
        GetWindowText(window, text, sizeof text);
    return text;
}

void PostToViewer(UINT message, WPARAM wParam)
{
    HWND viewer = FindWindow("ORVALUMIRA", nullptr);
    if (!viewer)
        return;
    if (message == WM_NAVIGATE)
        peerwindow::BringForward(viewer, true);
    PostMessage(viewer, message, wParam, 0);
}

void PostTheList()
{
    for (const auto& [message, wParam] : peerwindow::MessageList(Variable("VELORAPEER_POST")))
        PostToViewer(message, wParam);
}

LRESULT EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_POKE:
        if (lParam)
            PostToViewer(static_cast<UINT>(lParam), wParam);
        else
            PostTheList();
        Log("poked");
        if (!Variable("VELORAPEER_EXIT").empty())
            DestroyWindow(window);
        return 0;
    case WM_NAVIGATE:
        Log("navigated " + std::to_string(wParam) + " iconic=" + (IsIconic(window) ? "1" : "0") +
            " top=" + Caption(GetWindow(window, GW_HWNDFIRST)));
        return 0;
    case WM_COMMAND:
        Log("command " + std::to_string(wParam));
        if (wParam == ExitCommand && !Variable("VELORAPEER_EXIT").empty()) {
            PostTheList();
            DestroyWindow(window);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace

int main()
{
    MainWindow = peerwindow::Open("VELORA", "Editor Stand-in", EditorProc,
                                  {{WM_POKE, std::nullopt},
                                   {WM_NAVIGATE, std::nullopt},
                                   {WM_COMMAND, std::nullopt, programlink::Delivery::AtOnce}});
    if (!MainWindow)
        return 1;
    return peerwindow::Run(MainWindow, [] {
        if (!Variable("VELORAPEER_DIALOG").empty()) {
            HWND dialog = CreateWindow("VELORA", "Peer Dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100,
                                       200, 100, MainWindow, nullptr, nullptr, nullptr);
            SetActiveWindow(dialog);
            ShowWindow(MainWindow, SW_SHOWMINNOACTIVE);
        }
        Log("started");
    });
}
