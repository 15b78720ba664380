// LOADRIX: the simulation runner. It reads the engine's standard input file
// of a project and a weather file, simulates the hourly loads of the run
// period and writes the results files beside the project, reporting its
// progress through the caller's callback. METHOD.md beside the library says
// what it computes.
//
// No C++ exception leaves these functions.
#pragma once

#include "win/exports.h"
#include "win/types.h"

// The progress callback: phase, sub-phase, month (1-12), day, year. It
// answers 1 to stop the run, 0 to let it go on.
using SIMPROGRESSPROC = LONG (*)(LONG phase, LONG subPhase, LONG month, LONG day, LONG year);

// Phases reported to the callback, numbered as the status window numbers
// its texts. During the hourly loads each simulated day is reported with
// the sub-phase of its kind and its date.
enum LoadrixPhase : LONG {
    PhaseStarting = 0,      // reading the model
    PhaseBuildingLoads = 1, // once per simulated day
    PhaseSystems = 2,       // once per simulated day, when the model has systems
    PhasePlant = 3,         // the central plant and the meters
    PhaseWeather = 4,       // reading the weather file
    PhaseEconomics = 5,     // pricing the meters, when the model has utility rates
    PhaseReports = 6,       // writing the results files
};
// Sub-phases of a simulated day: 1 Sunday, 2-7 Monday to Saturday,
// 8 a holiday, 9 and 10 a heating and a cooling design day; 0 the
// preparation of a phase.
inline constexpr LONG SubPhasePreparing = 0;
inline constexpr LONG SubPhaseSunday = 1;
inline constexpr LONG SubPhaseHoliday = 8;
inline constexpr LONG SubPhaseHeatingDesignDay = 9;
inline constexpr LONG SubPhaseCoolingDesignDay = 10;

// Keeps the callback for runs that are handed none. Answers 1.
MODULE_EXPORT SHORT LOADRIXINIT(SIMPROGRESSPROC callback);

// Simulates the project whose standard input file ("VYNSTD.INP") lies in
// `projectDirectory` (a DOS path ending with a backslash) with the weather
// file at `weatherPath`, and writes projectDirectory + projectName + ".lin",
// ".lrp", ".erp" and ".bin", and with systems ".sin" and ".srp". The engine
// directory and the last argument are not used. Answers 0 when the results
// were written, 1 when the callback stopped the run and -1 when the model
// or the weather file could not be used (said in a message box) or the
// results could not be written. Unless it answers 0, every results file is
// as it was before the run.
MODULE_EXPORT SHORT RUNLOADSSIMULATION(LPCSTR projectDirectory, LPCSTR engineDirectory, LPCSTR projectName,
                                       LPCSTR weatherPath, SIMPROGRESSPROC callback, SHORT reserved);

// The commands of the components that the last run left out although the
// model holds them (pumps, heat rejection, water heaters, storage,
// generators, some meters, charges and economics: METHOD.md, "What is not
// simulated"), as their names separated by blanks in `buffer`, cut to fit
// `size` bytes with the closing zero. Answers how many; 0 also after a run
// that did not write its results.
MODULE_EXPORT SHORT LOADRIXNOTSIMULATED(LPSTR buffer, SHORT size);

// Forgets the callback.
MODULE_EXPORT void SIMCLEANUP();
