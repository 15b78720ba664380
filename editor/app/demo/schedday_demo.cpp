// A program for looking at the schedule editor's day and edit-week pages in
// the real window:
//
//     SCHEDDEMO.EXE [start command] [day schedule] [flag | mode0 | mode1 | mode2 | design]
//
// The editor starts on the sample project, the project-open dialog answered
// by itself, makes the day schedule ("Office day" by default), the office
// week and the office occupancy the active ones (the fan week taken into
// the tree too) and opens the schedule editor on the page of the command
// (31536, the day page, by default; 31744 the edit-week page, 31556 the
// compare-weeks page). With "flag" the day schedule becomes a fraction
// profile with flags whose fourth hour is flagged; "mode1" and "mode2" show
// the compare-weeks page by date and with chosen weeks, "design" its design
// days.
// Built beside the image, never installed; it runs on a linked copy of the
// image. A picture, on a machine without a screen:
//
//     scripts/snap schedule-day.png 30 build/release/demo/SCHEDDEMO.EXE
#include "demodrive.h"
#include "sampledemo.h"

#include "commands/quickmenus.h"
#include "screens/controlservices.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

CVeloraApp demoApp;
int16_t StartCommand = 31536;
const char* DayName = "Office day";
bool Flagged = false;
int16_t CompareMode = 0;
int16_t DesignDays = 0;

// The active day schedule of TYPE FRACTION-FLAG with hour 3 flagged.
void FlagFourthHour()
{
    VynInfo type, values;
    type.commandName = values.commandName = "DAY-SCHEDULE";
    type.keywordName = "TYPE";
    values.keywordName = "VALUES";
    if (!GETVYNINFO(&type, 1) || !GETVYNINFO(&values, 8))
        return;
    LONG symbol = GETVYNSYMBOLINDEX(type.symbolType, "FRACTION-FLAG");
    float flag = -999.0f;
    VYNSETDATA(type.command, type.keyword, &symbol, -1, 0, 0, 0, -1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 1);
    VYNSETDATA(values.command, values.keyword, &flag, -1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1);
}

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
    Choose("WEEK-SCHEDULE", "Fan week");
    Choose("WEEK-SCHEDULE", "Office week");
    Choose("SCHEDULE", "Office occupancy");
    if (Flagged)
        FlagFourthHour();
    SetCurrentProjectSetting(&CompareMode, 1611);
    SetCurrentProjectSetting(&DesignDays, 1601);
    if (CMainFrame* frame = GetMainFrame())
        RunScheduleEditor(frame, 0, StartCommand);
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
    std::string_view option = argc > 3 ? argv[3] : "";
    Flagged = option == "flag";
    if (option.substr(0, 4) == "mode" && option.size() == 5)
        CompareMode = static_cast<int16_t>(std::clamp(option[4] - '0', 0, 2));
    DesignDays = option == "design" ? 1 : 0;
    return RunOnSample(
        demoApp, 0, [](CMainFrame*) { SetTimer(HWND{}, 1, 3000, OpenEditor); }, false);
}
