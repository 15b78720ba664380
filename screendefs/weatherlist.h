// The weather list: the locations of the weather files the program knows.
#pragma once

#include "classlib.h"

class CPXWeatherArray;

namespace panorix {

// Reads [files] weatherfile into the root's weather array; TRUE when the
// list was read up to its end marker. Locations read before an error stay.
BOOL ReadWeatherList(BOOL showErrors);
BOOL ReadWeatherListFrom(const char* path, CPXWeatherArray& locations, BOOL showErrors);

} // namespace panorix
