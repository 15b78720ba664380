// A program for looking at Run Calculations in the real window:
//
//     RUNDEMO.EXE [dialog | status | run [keep]]
//
// The editor starts on the sample project, the project-open dialog answered
// by itself, and chooses Go To Run Calculations. "dialog" leaves the Run
// Calculations dialog open. "status" shows the simulation's status window
// with the reports of a run paced slowly enough to be seen (a day each 40
// ms, the year over and over). "run" presses Execute Simulation: the sample
// runs for real, and the program prints the results files it finds beside
// the project and ends. Built beside the image, never installed; it runs on
// a linked copy of the image, which goes when it ends; "run keep" keeps the
// copy beside the program (rundemo-drive_c) to look at what the run wrote,
// in place of the one an earlier run kept. Pictures without a display:
//
//     scripts/snap run-calculations.png 6 build/release/demo/RUNDEMO.EXE dialog
//     scripts/snap sim-status.png 8 build/release/demo/RUNDEMO.EXE status
#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "app/veloradoc.h"
#include "demodrive.h"
#include "run/simrun.h"

#include "classlib.h"
#include "win/filesystem.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace {

enum class Mode { Dialog, Status, Run };
Mode DemoMode = Mode::Dialog;

constexpr UINT OpenTimer = 1;
constexpr UINT GoToTimer = 2;
constexpr UINT ReportTimer = 3;
constexpr UINT ExecuteTimer = 4;
constexpr UINT NoteTimer = 5;

void CALLBACK OpenTheOfferedProject(HWND, UINT, UINT id, DWORD)
{
    if (HWND dialog = FindWindow(nullptr, "Open Velora Project")) {
        KillTimer(HWND{}, id);
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    }
}

// One simulated day per tick: a first report of the run's start, then the
// year's days of the building loads, as the runner reports them.
void CALLBACK ReportADay(HWND, UINT, UINT, DWORD)
{
    static const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    static int tick = 0, month = 0, day = 1, weekday = 5; // 1 January 2026 was a Thursday
    if (tick++ == 0) {
        SimProgressCallback(0, 0, 0, 0, 0);
        return;
    }
    SimProgressCallback(1, weekday, month + 1, day, 2026);
    weekday = weekday % 7 + 1;
    if (++day > monthDays[month]) {
        day = 1;
        month = (month + 1) % 12;
    }
}

void PrintResults()
{
    for (const char* extension : {".VLP", ".NHK", ".lin", ".lrp", ".erp", ".bin", ".sin", ".srp"}) {
        CString file = ProjectDirectory + ProjectName + extension;
        std::error_code error;
        auto size = std::filesystem::file_size(dosfs::HostPath(static_cast<const char*>(file)), error);
        std::printf("%s %s\n", static_cast<const char*>(file),
                    error ? "missing" : (std::to_string(size) + " bytes").c_str());
    }
    std::fflush(stdout);
}

// The sample holds components the runner leaves out: the note that names
// them after the run is confirmed.
void CALLBACK ConfirmTheRunsNote(HWND, UINT, UINT id, DWORD)
{
    if (HWND note = FindWindow("#32770", "")) {
        KillTimer(HWND{}, id);
        PostMessage(note, WM_COMMAND, IDOK, 0);
    }
}

void CALLBACK ExecuteWhenAsked(HWND, UINT, UINT id, DWORD)
{
    if (HWND dialog = FindWindow(nullptr, "Run Calculations")) {
        KillTimer(HWND{}, id);
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
        SetTimer(HWND{}, NoteTimer, 200, ConfirmTheRunsNote);
    }
}

void CALLBACK GoToRunCalculations(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    if (DemoMode == Mode::Status) {
        SetTimer(HWND{}, ReportTimer, 40, ReportADay);
        return;
    }
    if (DemoMode == Mode::Run)
        SetTimer(HWND{}, ExecuteTimer, 200, ExecuteWhenAsked);
    frame->SendMessage(WM_COMMAND, 254);
    if (DemoMode == Mode::Run) {
        PrintResults();
        frame->PostMessage(WM_CLOSE);
    }
}

class CRunDemoApp : public CVeloraApp {
public:
    BOOL InitInstance() override
    {
        SetTimer(HWND{}, OpenTimer, 500, OpenTheOfferedProject);
        BOOL started = CVeloraApp::InitInstance();
        if (started)
            SetTimer(HWND{}, GoToTimer, 1000, GoToRunCalculations);
        return started;
    }
};

CRunDemoApp demoApp;

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "status") == 0)
        DemoMode = Mode::Status;
    else if (argc > 1 && std::strcmp(argv[1], "run") == 0)
        DemoMode = Mode::Run;
    std::error_code unknown;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", unknown);
    bool keep = DemoMode == Mode::Run && argc > 2 && std::strcmp(argv[2], "keep") == 0 && !unknown;
    std::optional<DemoDriveC> driveC;
    if (keep)
        driveC.emplace("rundemo", program.parent_path() / "rundemo-drive_c");
    else
        driveC.emplace("rundemo");
    if (!driveC->Made())
        return 1;
    int status = internal::RunProgram(AfxGetModuleAnchor(), argc, argv);
    if (keep)
        std::printf("Drive C of the run is kept in %s\n", driveC->Path().c_str());
    return status;
}
