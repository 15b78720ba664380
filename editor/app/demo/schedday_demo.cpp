// A program for looking at the schedule editor's day and edit-week pages in
// the real window:
//
//     SCHEDDEMO.EXE [start command] [day schedule]
//
// The editor starts on the sample project, the project-open dialog answered
// by itself, makes the day schedule ("Office day" by default) and the
// office week the active ones and opens the schedule editor on the page of
// the command (31536, the day page, by default; 31744 the edit-week page).
// Built beside the image, never installed; it runs on a linked copy of the
// image. A picture, on a machine without a screen:
//
//     /work/shared/tools/snap run/schedule-day.png 30 build/asan/demo/SCHEDDEMO.EXE
#include "demodrive.h"
#include "sampledemo.h"

#include "commands/quickmenus.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

#include <cstdlib>

namespace {

CVeloraApp demoApp;
int16_t StartCommand = 31536;
const char* DayName = "Office day";

// The component of that type and name made the active one of its type: the
// schedules are no components of the tree, so it is taken into it first.
void Choose(const char* command, const char* name)
{
    VynInfo info;
    info.commandName = command;
    if (!GETVYNINFO(&info, 0))
        return;
    LONG symbol = VYNSYMBOLNAMETOINDEX(name, GETSYMBOLTYPEFROMVYNCOMMAND(info.command));
    LONG reference = symbol > 0 ? GETVYNREFIDXFROMCOMSYMIDXS(info.command, symbol) : 0;
    LONG changes = 0;
    if (reference > 0 && INSERTVYNTREENODE(0, info.command, reference, &changes) == 1)
        SETACTIVEVYNREFERENCE(reference, 0, 1);
}

void CALLBACK OpenEditor(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    Choose("DAY-SCHEDULE", DayName);
    Choose("WEEK-SCHEDULE", "Office week");
    if (CMainFrame* frame = GetMainFrame())
        OpenScheduleEditor(frame, 0, StartCommand);
}

} // namespace

int main(int argc, char** argv)
{
    DemoDriveC driveC("scheddemo");
    if (!driveC.Made())
        return 1;
    if (argc > 1)
        StartCommand = static_cast<int16_t>(std::atoi(argv[1]));
    if (argc > 2)
        DayName = argv[2];
    return RunOnSample(
        demoApp, 0, [](CMainFrame*) { SetTimer(HWND{}, 1, 3000, OpenEditor); }, false);
}
