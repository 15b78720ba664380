#include "simrun.h"

#include "win/exports.h"

LONG SimProgressCallback(LONG phase, LONG, LONG, LONG, LONG)
{
    if (phase >= 0)
        win::SayUnfinished("VELORA", "SimProgressCallback", "the simulation's status window");
    return 0;
}
