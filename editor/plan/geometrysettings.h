// The settings of the polygon editor (2011 to 2044) and the floor diagram
// (2051 to 2054) that screens reach by project-data id like the project's
// own settings, but that live here and are not saved with the project. All
// are floats except 2025, 2026, 2031 and 2041; 10001 is the floor editor's.
#pragma once

#include <cstdint>

// The storage of a float setting, null when the id is not one.
float* GeometryFloatSetting(int16_t id);
// The storage of an int16 setting (2025, 2026, 2031, 2041, 10001), null
// when the id is not one.
int16_t* GeometryShortSetting(int16_t id);
