// A program for looking at the schedule editor's annual page in the real
// window:
//
//     SCHEDANNDEMO.EXE
//
// The editor starts on the sample project, the project-open dialog answered
// by itself, gives the office occupancy schedule two weeks (the office week
// to June 30, the fan week to the year's end), shows the zone loads and
// opens the schedule editor from the occupancy box's quick menu. Built
// beside the image, never installed; it runs on a linked copy of the image.
// A picture, on a machine without a screen:
//
//     scripts/snap schedule-annual.png 30 build/release/demo/SCHEDANNDEMO.EXE
#include "demodrive.h"
#include "sampledemo.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

namespace {

CVeloraApp demoApp;

LONG Named(LONG command, const char* name)
{
    LONG symbol = VYNSYMBOLNAMETOINDEX(name, GETSYMBOLTYPEFROMVYNCOMMAND(command));
    return symbol;
}

void TwoWeeks()
{
    VynInfo weeks, months, days, week;
    weeks.commandName = months.commandName = days.commandName = "SCHEDULE";
    weeks.keywordName = "WEEK-SCHEDULES";
    months.keywordName = "MONTH";
    days.keywordName = "DAY";
    week.commandName = "WEEK-SCHEDULE";
    if (!GETVYNINFO(&weeks, 1) || !GETVYNINFO(&months, 1) || !GETVYNINFO(&days, 1) || !GETVYNINFO(&week, 0))
        return;
    LONG office = GETVYNREFIDXFROMCOMSYMIDXS(weeks.command, Named(weeks.command, "Office occupancy"));
    if (office <= 0)
        return;
    const LONG symbols[2] = {Named(week.command, "Office week"), Named(week.command, "Fan week")};
    const float ends[2][2] = {{6, 30}, {12, 31}};
    for (LONG keyword : {weeks.keyword, months.keyword, days.keyword})
        VYNARRAYORLISTMAXORNUMDEFINED(weeks.command, keyword, office, 0, 0, 2, 0);
    for (SHORT i = 0; i < 2; ++i) {
        LONG symbol = symbols[i];
        float month = ends[i][0], day = ends[i][1];
        VYNSETDATA(weeks.command, weeks.keyword, &symbol, office, 0, 0, 0, i, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1,
                   1);
        VYNSETDATA(weeks.command, months.keyword, &month, office, 0, 0, 0, i, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1,
                   0);
        VYNSETDATA(weeks.command, days.keyword, &day, office, 0, 0, 0, i, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1);
    }
}

void CALLBACK OpenEditor(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    PostQuickCommandOn(12111, ID_QUICK_SCHEDULE);
}

void CALLBACK ShowZoneLoads(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    TwoWeeks();
    if (CMainFrame* frame = GetMainFrame())
        frame->NavigateTo(13);
    SetTimer(HWND{}, 2, 2000, OpenEditor);
}

} // namespace

int main()
{
    DemoDriveC driveC("schedanndemo");
    if (!driveC.Made())
        return 1;
    return RunOnSample(
        demoApp, 0, [](CMainFrame*) { SetTimer(HWND{}, 1, 3000, ShowZoneLoads); }, false);
}
