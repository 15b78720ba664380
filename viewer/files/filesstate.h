// The files room's program-wide state (base/viewerstate.h says how the
// records are kept): the project and weather lists with the scans that fill
// them, and the three non-hourly catalogues.
#pragma once

#include "files/nonhourly.h"
#include "files/resultslists.h"

class FolderScan;

struct FilesState {
    // The lists (resultslists.h) and the scan now running for each (null
    // between scans; a scan lives on the stack of the call that runs it).
    CProjectList ProjectList;
    CWeatherList WeatherList;
    FolderScan* ProjectScan = nullptr;
    FolderScan* WeatherScan = nullptr;
    bool TellUnreadableProjects = true;
    // The catalogues (nonhourly.h).
    CNHLDat LoadsNHLDat;
    CNHLDat SystemsNHLDat;
    CNHLDat EconomicsNHLDat;
};

extern FilesState TheFilesState;
