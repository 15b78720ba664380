// What the navigation calls of the run above it: the run fills the record
// when the program starts.
#pragma once

#include "win/types.h"

#include <cstdint>

class CMainFrame;

struct RunServices {
    LRESULT (*runSimulation)(CMainFrame* frame, int16_t previousState) = nullptr;
};
RunServices& TheRunServices();

// Module state 36 once the navigation let it through: the run of the open
// project, then the move to the state shown before (`previousState`; the
// main menu when that was 36 as well). 0 while no run is installed.
LRESULT RunSimulation(CMainFrame* frame, int16_t previousState);
