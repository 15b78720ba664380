// The loads simulation run from the editor and its status window.
#pragma once

#include "win/types.h"

// LOADRIX's progress reports of a run: 1 asks the run to stop, 0 lets it go on.
LONG SimProgressCallback(LONG phase, LONG subPhase, LONG month, LONG day, LONG year);
