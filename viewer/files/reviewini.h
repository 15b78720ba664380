// LUMIRA.INI, the viewer's settings file beside the program: its values
// read and written by section and key.
#pragma once

#include "classlib.h"

#include <cstdint>

// LUMIRA.INI: "LUMIRA.INI" in the drive and folder of the program's file.
CString ReviewIniPath();
int16_t GetReviewIniInt(const char* section, const char* key, int defaultValue);
// The key's value; when it is empty (or too long to be read whole), the
// section's key "default", else `defaultValue`.
CString GetReviewIniString(const char* section, const char* key, const char* defaultValue = "");
BOOL WriteReviewIniInt(const char* section, const char* key, int value);
BOOL WriteReviewIniString(const char* section, const char* key, const char* value);
// Makes the drive and folder of a LUMIRA.INI value the current ones; a
// value without a drive changes nothing.
void ChangeToIniPath(const char* section, const char* key);
