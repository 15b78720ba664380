// A program for looking at the Tree List in the real window:
//
//     TREEDEMO.EXE [state]
//
// The editor starts on the sample project and goes to the module state
// given (5, the spaces of the floor view, by default), where the Tree List
// opens over the view. For a plant state (17-32) a hot-water loop with its
// pump, a boiler on it with a pump of its own and a chilled-water loop are
// made first. Built beside the image, never installed; it runs on a linked
// copy of the image.
#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "base/messages.h"
#include "demodrive.h"
#include "sampledemo.h"
#include "screens/vynindex.h"

#include "tessaro/tessaro.h"

#include <cstdlib>

namespace {

CVeloraApp demoApp;

LONG Make(const char* command, const char* name)
{
    VynIndex index{command};
    if (!index.Resolve())
        return 0;
    LONG made = VYNCREATEOBJECT(index.command, 0, name);
    LONG changes = 0;
    if (made > 0 && INSERTVYNTREENODE(0, index.command, made, &changes))
        VYNPOSTCREATEOBJECT(index.command, made);
    return made;
}

// Stores a symbol in a component's keyword: the symbol of a name of the
// keyword's symbol type, or the component named.
void Store(const char* command, const char* keyword, LONG reference, const char* value, LONG named = 0,
           const char* namedCommand = nullptr)
{
    VynIndex index{command, keyword};
    if (!index.Resolve() || reference <= 0)
        return;
    LONG symbol = 0;
    if (namedCommand) {
        VynIndex target{namedCommand};
        symbol = target.Resolve() ? VYNCOMREFTOSYMBOLINDEX(target.command, named, 0, -1, -1, 0, 0) : 0;
    } else {
        symbol = GETVYNSYMBOLINDEX(GETVYNSYMBOLTYPE(index.command, index.keyword), value);
    }
    if (symbol > 0)
        VYNSETDATA(index.command, index.keyword, &symbol, reference, 0, 0, 1, -1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 1);
}

void MakePlant()
{
    LONG hot = Make("CIRCULATION-LOOP", "Heating water");
    Store("CIRCULATION-LOOP", "TYPE", hot, "HW");
    LONG pump = Make("PUMP", "Heating pump");
    Store("CIRCULATION-LOOP", "LOOP-PUMP", hot, nullptr, pump, "PUMP");
    LONG boiler = Make("BOILER", "Gas boiler");
    Store("BOILER", "TYPE", boiler, "HW-GAS");
    Store("BOILER", "HW-LOOP", boiler, nullptr, hot, "CIRCULATION-LOOP");
    LONG boilerPump = Make("PUMP", "Boiler pump");
    Store("BOILER", "HW-PUMP", boiler, nullptr, boilerPump, "PUMP");
    LONG cold = Make("CIRCULATION-LOOP", "Chilled water");
    Store("CIRCULATION-LOOP", "TYPE", cold, "CHW");
    LONG chiller = Make("CHILLER", "Chiller");
    Store("CHILLER", "CHW-LOOP", chiller, nullptr, cold, "CIRCULATION-LOOP");
    SETACTIVEVYNREFERENCE(boiler, 0, 1);
}

} // namespace

int main(int argc, char** argv)
{
    DemoDriveC driveC("treedemo");
    if (!driveC.Made())
        return 1;
    WPARAM state = argc > 1 ? static_cast<WPARAM>(std::atoi(argv[1])) : 5;
    return RunOnSample(
        demoApp, 0,
        [state](CMainFrame* frame) {
            if (state >= 17 && state <= 32)
                MakePlant();
            frame->PostMessage(WM_NAVIGATE, state);
            frame->PostMessage(WM_COMMAND, 31500);
        },
        false);
}
