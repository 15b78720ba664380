// What the editor leaves for the results viewer after a run: the
// non-hourly key file beside the project (the names of the components of
// each key's command) and the recent-results lists of "Lumira.INI".
#pragma once

#include "classlib.h"

#include <cstdint>

// The key id of the non-hourly key entry last read; its command name and
// key text are NonHourlyKeyCommand and NonHourlyKeyText (veloraapp.h).
extern int16_t& NonHourlyKeyID;

// Writes directory + name + ".NHK"; 1 written, 0 failed.
int16_t WriteNonHourlyKeyFile(const CString& directory, const CString& name);
// Fills the current entry from [NonHourlyKey] KeyIDi, KeyComi and KeySIDi
// of VELORA.INI.
void ReadNonHourlyKeyEntry(int16_t entry);
// The viewer's own settings file ([paths] LUMIRAPath, else defaultPath,
// followed by "Lumira.INI") when it exists; otherwise empty.
CString& GetViewerIniPath(CString& out);
// Puts the project and its weather file first in the viewer's recent
// lists; whether every write succeeded.
int16_t UpdateRecentResults(const CString& directory, const CString& name, const CString& weatherPath);
