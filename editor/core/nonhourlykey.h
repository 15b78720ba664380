// What the editor leaves for the results viewer after a run: the
// non-hourly key file beside the project (the names of the components of
// each key's command) and the recent-results lists of "Lumira.INI".
#pragma once

#include "classlib.h"

#include <cstdint>

// Writes directory + name + ".NHK"; 1 written, 0 failed.
int16_t WriteNonHourlyKeyFile(const CString& directory, const CString& name);
// Puts the project and its weather file first in the viewer's recent
// lists; whether every write succeeded.
int16_t UpdateRecentResults(const CString& directory, const CString& name, const CString& weatherPath);
