// What the navigation calls of the run above it; defined with the run.
#pragma once

#include "win/types.h"

#include <cstdint>

class CMainFrame;

// Module state 36 once the navigation let it through: the run of the open
// project, then the move to the state shown before (`previousState`; the
// main menu when that was 36 as well).
LRESULT RunSimulation(CMainFrame* frame, int16_t previousState);
