// The units of a standard input file's numbers and the units the
// simulation computes in. The file gives the model's numbers as they were
// entered, in the model's units: metric ("$UNITS METRIC": the metric column
// of the units file, so layer thicknesses in mm) or English ("$UNITS
// ENGLISH", also what a file that says nothing of its units is in). The
// simulation computes in SI with the metric column's multiples: lengths and
// thicknesses in m, temperatures in C, U-values in W/m2-K, conductivity
// W/m-K, density kg/m3, specific heat kJ/kg-K, gains in W, capacities in
// kW and air flows in L/s.
#pragma once

#include "standard_input.h"

namespace loadrix {

// Brings every number of the input that the simulation reads to its own
// units, once, right after the file is read. A keyword read anywhere in
// the simulation whose units can differ from them belongs in the table of
// units.cpp.
void ToEngineUnits(StandardInput& input);

} // namespace loadrix
