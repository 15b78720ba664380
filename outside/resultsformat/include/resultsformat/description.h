// Results and weather files from a small text description, for tests and
// tools that need a file without a simulation run (the resultswriter tool
// writes one). FORMATS.md gives the description's lines; for example
//
//     KIND hourly
//     YEAR 1996
//     HOLIDAYS 1 359
//     COMPONENT "SPACE-1"
//     ENTRY 1 1 "SPACE-1" CYCLE 0 0 0 0 0 0 1 2 3 4 5 6 6 5 4 3 2 1 0 0 0 0 0 0
//     ENTRY 1 2 - MONTHLY 1 2 3 4 5 6 7 8 9 10 11 12
#pragma once

#include "resultsformat/results.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace resultsformat {

// The bytes of the file a description gives: a weather file when it has a
// LOCATION line, else a results file. Throws FormatError naming `name` and
// the line when the description is malformed or its content lies outside
// the format's limits.
std::vector<std::byte> FormatDescribedFile(std::string_view description, const std::string& name);

} // namespace resultsformat
