// Measured weather brought in from the public EPW text format: eight header
// lines (LOCATION first, DATA PERIODS last), then one line of 35
// comma-separated fields for every hour of a year, January 1 first.
//
//     climavu::ImportEpwFile("A:\\CHICAGO.EPW", "C:\\VELORA\\WEATHER\\TMY\\CHICAGO.BIN");
#pragma once

#include "resultsformat/weather.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace climavu {

// An EPW file that cannot be converted, or a weather file that cannot be
// written; the message names the file and, for a fault of its content, the
// line.
class ImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The weather year of an EPW file's text; `name` is how messages name the
// file. The location comes from the LOCATION line, its longitude and time
// zone turned west-positive; February 29 of a leap year is left out, so the
// year keeps 8,760 hours. Throws ImportError.
resultsformat::WeatherFile ConvertEpw(std::string_view text, const std::string& name);

// Converts the EPW file at a DOS path into a weather file at another,
// written whole through a temporary: a refused or failed import leaves
// whatever was at the target as it was. Throws ImportError.
void ImportEpwFile(const std::string& epwPath, const std::string& weatherPath);

} // namespace climavu
